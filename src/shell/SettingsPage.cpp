#include "SettingsPage.h"

#include "CalibrationPage.h"
#include "DialogService.h"
#include "SettingsEditor.h"
#include "SettingsModel.h"
#include "SettingsWindow.h"
#include "ViewerError.h"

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
