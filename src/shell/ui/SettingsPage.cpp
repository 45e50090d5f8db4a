#include "SettingsPage.h"

#include "CalibrationPage.h"
#include "DialogService.h"
#include "SettingsEditor.h"
#include "SettingsModel.h"
#include "SettingsWindow.h"
#include "ViewerError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TSettingsPage::TSettingsPage(TMainPages& pages, TSettingsModel& settings, QObject* parent)
    : QObject(parent), FPages(pages)
{
    FEditor = new TSettingsEditor(settings.Working, pages.tsSettings);
    auto* layout = new QVBoxLayout(pages.tsSettings);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FEditor);
    // The span weight, the mV/V boxes and the linearisation list live on the Calibration page.
    FEditor->AttachControls(pages.tsCalibration);
    connect(FEditor, &TSettingsEditor::StatusTextNeeded, this, &TSettingsPage::StatusTextNeeded);
    connect(FEditor, &TSettingsEditor::WeighModeShown, this,
            [&pages, &settings] { pages.CalPage->ApplyWeighModeLayout(settings.Working); });
    qApp->installEventFilter(this);
}

int TSettingsPage::PageStep(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    const bool shift = mods & Qt::ShiftModifier;
    switch (key.key()) {
    case Qt::Key_Tab:
        return shift ? -1 : 1;
    case Qt::Key_Backtab:
        return -1;
    case Qt::Key_PageDown:
        return shift ? 0 : 1;
    case Qt::Key_PageUp:
        return shift ? 0 : -1;
    default:
        return 0;
    }
}

// Seen before the focused field: a combo box would take Ctrl+PageDown as its next entry and a
// box of text as a page down, and Ctrl+Tab would go nowhere.
bool TSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !FEditor->PgCSettings->isAncestorOf(widget))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int step = PageStep(*key);
    if (step == 0)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Keeps the key from any short cut of the window: it comes here as a key press.
        key->accept();
        return true;
    }
    TurnPage(step);
    return true;
}

// Turns to the next or the previous page that can be shown, round the end as a tab widget does.
void TSettingsPage::TurnPage(int step)
{
    QTabWidget* tabs = FEditor->PgCSettings;
    const int count = tabs->count();
    int page = tabs->currentIndex();
    for (int pass = 1; pass < count; ++pass) {
        page = (page + step + count) % count;
        if (tabs->isTabEnabled(page) && tabs->isTabVisible(page)) {
            tabs->setCurrentIndex(page);
            return;
        }
    }
}

void TSettingsPage::ShowSettings()
{
    FEditor->ShowSettings(false);
}

void TSettingsPage::PageTurned(TMainPage page)
{
    if (page != pgSettings) {
        // A box that cannot be taken ends the taking with its message; the page turn itself
        // goes on, so the new page polls as it should.
        try {
            if (FEditor->Edited())
                FEditor->TakeSettings();
        } catch (const kx::ViewerError& e) {
            kx::dialogs().showException(e.message());
        }
        return;
    }
    FEditor->ShowSettings(false);
    FEditor->ShowPage(TSettingsEditor::spBuild);
}

void TSettingsPage::ApplyDecimalSeparator(char separator)
{
    FEditor->ApplyDecimalSeparator(separator);
}

// A write, a save or a report takes only what was edited: pages turned without a change
// leave the record exactly as it was read.
void TSettingsPage::Serve(TSettingsWindow& commands)
{
    commands.OnTakeSettings = [this] {
        if (FEditor->Edited())
            FEditor->TakeSettings();
    };
    commands.OnShowSettings = [this] { ShowSettings(); };
    commands.OnReportPageTexts = [this] {
        return TReportPageTexts{FEditor->ControlText("edtCalDirectZero"),
                                FEditor->ControlText("edtCalDirectSpan"), FEditor->ControlText("cbBuzEn"),
                                FEditor->ControlText("cbEthDHCP")};
    };
}
