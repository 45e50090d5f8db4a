/*
 * Joins the Log page to the main window. It builds the page on its tab, supplies it with settings,
 * poll commands and a recordings folder, and routes menu actions, file commands and keys to it.
 * Menu actions run through Guarded; keys arrive through a filter on the whole application, which
 * passes them on only while the Log page is current and the key is meant for the main window.
 * OfferRecovery goes through unfinished recordings and opens at most one of them.
 */
#include "LogWiring.h"

#include "AppPaths.h"
#include "DialogService.h"
#include "FrmMain.h"
#include "Instrument.h"
#include "LogEvents.h"
#include "LogPage.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "Recording.h"
#include "SettingsModel.h"
#include "SettingsWindow.h"
#include "dmViewer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>
#include <qcustomplot.h>

// The window's pages, link, instrument, settings, configuration and menus must already exist. The
// page belongs to its tab, not to this object.
TLogWiring::TLogWiring(TFrmMain& window, std::function<char()> decimalSeparator)
    : QObject(&window), FWindow(window)
{
    QWidget* tab = window.Pages().tsLog;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    Page = new TLogPage(window.Link(), tab);
    layout->addWidget(Page);
    window.Instrument().SetPollProvider(lmLog, [this] { return Page->Sampler().PollCommand(); });
    // The written return type matters: without it the lambda would return a copy of the record
    // instead of a reference to the working one.
    Page->Settings = [&window]() -> const TdataM90& { return window.Settings().Working; };
    // A read or opened record brings its units, decimals and capacity to the chart.
    connect(&window.Settings(), &TSettingsModel::Changed, Page, [this] { Page->PrepareChart(true); });
    Page->DecimalSeparator = std::move(decimalSeparator);
    Page->SetRecordingFolder(kx::AppPaths::ForRunningProgram().RecordingsFolder(window.Config().FileName()));

    TMainMenus& menus = window.Menus();
    ExportCsv1 = new QAction(QStringLiteral("Export CSV..."), this);
    ExportCsv1->setObjectName(QStringLiteral("ExportCsv1"));
    ExportChart1 = new QAction(QStringLiteral("Export Chart..."), this);
    ExportChart1->setObjectName(QStringLiteral("ExportChart1"));
    // Save1 can be attached to things other than menus, and only menus get the export items. With
    // Save1 at position 2 of 6 they go in before the item at 3; with Save1 last, the null position
    // appends them.
    for (QObject* o : menus.Save1->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            const QList<QAction*> items = menu->actions();
            const qsizetype after = items.indexOf(menus.Save1) + 1;
            QAction* before = after < items.size() ? items[after] : nullptr;
            menu->insertActions(before, {ExportCsv1, ExportChart1});
        }
    }
    OnLogAction(menus.SetupChart1, &TLogPage::ChartSetupClick);
    OnLogAction(menus.ClearChart1, &TLogPage::ClearChart1Click);
    OnLogAction(ExportCsv1, &TLogPage::ExportCsvClick);
    OnLogAction(ExportChart1, &TLogPage::ExportChartClick);
    // Needs both export actions to exist; it hides them until the Log page is shown.
    PageShown(false);
    qApp->installEventFilter(this);
}

// The file and print commands act on log files and the chart while the Log page is shown.
void TLogWiring::TakeFileCommands(TSettingsWindow& commands)
{
    // These callbacks reach the page through this object, so they must not be called after it is
    // gone.
    commands.OnOpenLog = [this] { Page->Open1Click(); };
    commands.OnSaveLog = [this] { Page->Save1Click(); };
    commands.OnPrintLog = [this] { Page->PrintChart(); };
    commands.PrepareChart = [this] { Page->PrepareChart(true); };
}

void TLogWiring::OnLogAction(QAction* action, void (TLogPage::*handler)())
{
    // The handler runs on the page as it is when the action triggers, and the connection ends with
    // this object.
    connect(action, &QAction::triggered, this,
            [this, handler] { TFrmMain::Guarded([&] { (Page->*handler)(); }); });
}

bool TLogWiring::LogShown() const
{
    return FWindow.Pages().CurrentPage() == pgLog;
}

void TLogWiring::PageShown(bool shown)
{
    ExportCsv1->setVisible(shown);
    ExportChart1->setVisible(shown);
    // The chart is rescaled at each showing; hiding the page only hides the export items.
    if (shown)
        Page->PrepareChart(true);
}

// Files are taken in turn until one is accepted. Given an empty recording, a declined one and an
// accepted one, the first is deleted, the second stays on disk and the third is opened; a fourth
// would not be asked about.
void TLogWiring::OfferRecovery()
{
    const TRecorder* recorder = Page->Recorder();
    if (!recorder)
        return;
    for (const QString& path : Recording::Unfinished(recorder->Folder())) {
        // The header is tested before the record count, so an unreadable file is never deleted as
        // an empty one.
        const std::optional<Recording::THeader> header = Recording::ReadHeader(path);
        if (!header)
            continue; // not readable as a recording: left for --recover to tell why
        if (Recording::RecordCount(path) == 0) {
            // Started but never given a sample: nothing to lose.
            QFile::remove(path);
            // The events are kept in a file of their own, which would be left behind without its
            // recording.
            QFile::remove(LogEvents::PathFor(path));
            continue;
        }
        const QString when = QLocale().toString(header->Start.toLocalTime(), QLocale::ShortFormat);
        if (!kx::dialogs().askYesNo(QStringLiteral("A log recorded on %1 was not saved. Open it?").arg(when)))
            continue;
        TMainPages& pages = FWindow.Pages();
        // The Log page may be hidden, so it is made visible before it is switched to.
        pages.SetPageVisible(pgLog, true);
        pages.ShowPage(pgLog);
        TFrmMain::Guarded([&] {
            const Recording::TLoaded loaded = Page->RecoverRecording(path);
            // Failing to read the events is only a warning, as the recording itself has been
            // loaded by then.
            if (!loaded.EventsFailure.isEmpty())
                kx::dialogs().showWarning(
                    QStringLiteral("The log's events could not be read: %1").arg(loaded.EventsFailure));
        });
        // Ends the search even when the recovery raised an error, which Guarded has already shown.
        return;
    }
}

bool TLogWiring::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !LogShown())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs and other top-level windows are their own window(), so their keys pass through
    // untouched.
    if (!widget || widget->window() != &FWindow)
        return false;
    // The chart's own keys reach it from anywhere in the window; any other key is the chart's
    // only while it has the focus, so that a focused button takes Space and Return and the
    // keyboard can start and stop logging.
    auto* key = static_cast<QKeyEvent*>(event);
    // With a button focused, Left goes to the chart but Space stays with the button; with the
    // chart focused, both go to ChartKey, whose result decides whether the key is consumed.
    if (!IsChartKey(key->key()) && widget != Page->Chart)
        return false;
    return Page->ChartKey(key);
}

// Keys listed here are offered to the chart before the focused widget gets them, so adding one
// takes it from fields and lists in the main window whenever ChartKey accepts it.
bool TLogWiring::IsChartKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}
