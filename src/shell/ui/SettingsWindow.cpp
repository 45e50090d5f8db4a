/*
 * Carries the settings commands from the menus to the read, write, file and report workflows, and
 * serves as the host those workflows call back for dialogs, pages and messages. The constructor
 * creates the dialogs and workflows and hooks the commands up. The file identity question is
 * consulted before a write and told of reads and opened files, and a write is followed by a
 * read-back check. The On... functions are filled in by other objects and may stay unset, so each
 * is tested before it is called.
 */
#include "SettingsWindow.h"

#include "CalibrationWiring.h"
#include "CommandLink.h"
#include "DialogService.h"
#include "FileIdentityQuestion.h"
#include "FrmMain.h"
#include "LogPage.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "ReadSettingsWorkflow.h"
#include "SettingsFileActions.h"
#include "SettingsModel.h"
#include "SettingsReadBack.h"
#include "SettingsReportActions.h"
#include "WriteSettingsWorkflow.h"
#include "dmViewer.h"
#include "passcode.h"
#include "pexMimicDisp.h"
#include "trafficdlg.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

namespace
{

const QByteArray BlankDisplayData = "00000000000000000000";

} // namespace

// The window must already have its link, settings, menus and calibration part, as all of them are
// used here. The two dialogs are children of the window, while the workflows belong to this object
// and receive it as their host.
TSettingsWindow::TSettingsWindow(TFrmMain& window) : QObject(&window), FWindow(window)
{
    FTraffic = new TFrmTraffic(&window);
    FPasscode = new TFrmPasscode(&window);
    TCommandLink& link = window.Link();
    TSettingsModel& settings = window.Settings();
    FRead = std::make_unique<TReadSettingsWorkflow>(link, settings, *this);
    FWrite = std::make_unique<TWriteSettingsWorkflow>(link, settings, *this);
    FFiles = std::make_unique<TSettingsFileActions>(link, settings, *this);
    FIdentity = std::make_unique<TFileIdentityQuestion>(link, settings, *this);
    FFiles->OnOpened = [this](const QList<QByteArray>& lines) { FIdentity->FileOpened(lines); };
    // Both functions are evaluated when the report asks for them, not now, so an OnReportPageTexts
    // assigned later and a changed decimal character still take effect. Without OnReportPageTexts
    // the texts are derived from the working record.
    FReport = std::make_unique<TSettingsReportActions>(
        settings,
        [this] { return OnReportPageTexts ? OnReportPageTexts() : PageTextsFor(FWindow.Settings().Working); },
        [this] { return FWindow.Config().DecimalPointChar(); });
    FReport->SetBusy = [this](bool busy) { SetBusy(busy); };
    PrepareChart = [this] { FWindow.LogPage().PrepareChart(true); };

    window.OnReadSettings = [this] { ReadSettings1Click(); };
    window.OnWriteSettings = [this] { WriteSettings1Click(); };
    // A calibration that succeeded reads the settings again, through the same workflow.
    window.Calibration().ReadSettingsWorkflow = [this] { return ReadAll(); };
    TMainMenus& menus = window.Menus();
    // Has to come before the connections below: SaveReport1 is null until this call creates it.
    AddSaveReportItem();
    // Takes the handler as a member pointer, so one lambda serves all four commands, and each runs
    // inside TFrmMain::Guarded. Read and Write do not pass through here; the window calls them
    // through OnReadSettings and OnWriteSettings.
    const auto guarded = [this](QAction* action, void (TSettingsWindow::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { TFrmMain::Guarded([&] { (this->*handler)(); }); });
    };
    guarded(menus.Open1, &TSettingsWindow::Open1Click);
    guarded(menus.Save1, &TSettingsWindow::Save1Click);
    guarded(menus.PrintSettings1, &TSettingsWindow::Print1Click);
    guarded(SaveReport1, &TSettingsWindow::SaveReport1Click);
}

// Defined here because the unique_ptr members need the complete workflow classes to delete them,
// and the header only declares most of those.
TSettingsWindow::~TSettingsWindow() = default;

void TSettingsWindow::AddSaveReportItem()
{
    TMainMenus& menus = FWindow.Menus();
    SaveReport1 = new QAction(QStringLiteral("Save &Report..."), this);
    SaveReport1->setObjectName(QStringLiteral("SaveReport1"));
    SaveReport1->setToolTip(QStringLiteral("Save the settings report as a text or PDF file"));
    // The name is the one TMainMenus gives the File menu. If it is not found, the action still
    // exists and can be triggered, but no menu shows it.
    QMenu* file = FWindow.menuBar()->findChild<QMenu*>(QStringLiteral("File1"));
    if (!file)
        return;
    const QList<QAction*> items = file->actions();
    const qsizetype at = items.indexOf(menus.PrintSettings1);
    // insertAction places the item before the given action, or at the end for null. With the File
    // menu as built, Print Settings is at index 3 and the separator at 4, so the report item goes
    // in before that separator, directly below Print Settings.
    file->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, SaveReport1);
}

bool TSettingsWindow::OnLogPage() const
{
    return FWindow.Pages().CurrentPage() == pgLog;
}

void TSettingsWindow::ReadSettings1Click()
{
    ReadAll();
}

// Shared by the menu command and the calibration's repeat read, so both keep the identity question
// informed. It is told only of a read that succeeded; the result goes back to the caller.
bool TSettingsWindow::ReadAll()
{
    const bool read = FRead->Run();
    if (read)
        FIdentity->SettingsRead();
    return read;
}

void TSettingsWindow::WriteSettings1Click()
{
    // A refusal ends the command before the write workflow is started.
    if (!FIdentity->BeforeWrite())
        return;
    // What the question just read is what the backup keeps.
    if (const std::optional<TdataM90> unit = FIdentity->TakeUnitRead())
        FWrite->UseHeld(*unit);
    // UseHeld has to come before Run, which is where the write takes place; the outcome then
    // decides whether a read-back follows.
    ReadBack(FWrite->Run());
}

// Every write that sent its settings is read back: a setting the indicator did not keep as
// written is named, and sent again by the next write.
void TSettingsWindow::ReadBack(TWriteSettingsWorkflow::TOutcome outcome)
{
    using TOutcome = TWriteSettingsWorkflow::TOutcome;
    // NothingToWrite and StoreFailed are checked like a completed write; any other outcome ends
    // here without a further message.
    if (outcome != TOutcome::Written && outcome != TOutcome::NothingToWrite &&
        outcome != TOutcome::StoreFailed)
        return;
    TSettingsReadBack check(FWindow.Link(), *this);
    const bool read = check.CheckWrite(FWindow.Settings());
    // Refreshed before the result is looked at, so the status text is also brought up to date when
    // the read-back failed.
    UpdateStatusText();
    if (!read) {
        Inform(check.Failure());
        return;
    }
    // No differences means the settings were kept, and the user gets no extra message.
    if (check.Differences().isEmpty())
        return;
    QStringList lines;
    for (const TSettingsReadBack::TDifference& difference : check.Differences())
        lines << difference.Text();
    kx::dialogs().showWarning(QStringLiteral("Read back after the write: the indicator does not hold every "
                                             "setting as written.\n\n%1")
                                  .arg(lines.join(QLatin1Char('\n'))));
}

// While the Log page is shown, Open, Save and Print belong to the log. The return stands outside
// the inner test, so even without a log handler the command never falls through to the settings
// files or the report.
void TSettingsWindow::Open1Click()
{
    if (OnLogPage()) {
        if (OnOpenLog)
            OnOpenLog();
        return;
    }
    FFiles->Open1Click();
}

void TSettingsWindow::Save1Click()
{
    if (OnLogPage()) {
        if (OnSaveLog)
            OnSaveLog();
        return;
    }
    FFiles->Save1Click();
}

void TSettingsWindow::Print1Click()
{
    if (OnLogPage()) {
        if (OnPrintLog)
            OnPrintLog();
        return;
    }
    FReport->Print1Click();
}

// Has no Log page branch, unlike Print: it concerns the settings report whichever page is shown.
void TSettingsWindow::SaveReport1Click()
{
    FReport->SaveReport1Click();
}

// ---------------------------------------------------------------------------------------
// The window's side of the workflows

TBatchTransfer::TResult TSettingsWindow::RunTransfer(TBatchTransfer& transfer, const QString& caption)
{
    return FTraffic->RunTransfer(transfer, caption);
}

std::optional<QByteArray> TSettingsWindow::AskPasscode()
{
    return FPasscode->AskPasscode();
}

void TSettingsWindow::BlankDisplay()
{
    TPexMimicDisp& mimic = FWindow.DisplayMimic();
    mimic.LCD.SetDisplayData(BlankDisplayData);
    mimic.UpdateLCD();
}

// Nothing is caught here, so an exception for a value that cannot be taken reaches the calling
// workflow.
void TSettingsWindow::TakeSettings()
{
    if (OnTakeSettings)
        OnTakeSettings();
}

void TSettingsWindow::ShowSettings()
{
    if (OnShowSettings)
        OnShowSettings();
}

// Makes the pages that depend on settings available; it does not turn to any of them.
void TSettingsWindow::SettingsArrived()
{
    TMainPages& pages = FWindow.Pages();
    pages.SetPageVisible(pgCalibration, true);
    pages.SetPageVisible(pgSettings, true);
    pages.SetPageVisible(pgLog, true);
}

// There is no separate flag: the visibility of the Calibration page is the record that settings
// are present. Hiding that page for another reason would make them count as absent.
bool TSettingsWindow::SettingsPresent() const
{
    return FWindow.Pages().PageVisible(pgCalibration);
}

void TSettingsWindow::UpdateStatusText()
{
    FWindow.UpdateStatusText();
}

// Qt keeps override cursors on a stack, so each call with true needs one with false. After two
// calls with true, a single false still leaves the wait cursor showing.
void TSettingsWindow::SetBusy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TSettingsWindow::Inform(const QString& text)
{
    kx::dialogs().showMessage(text);
}

// With no handler the first half is already true and the write goes ahead; otherwise the handler's
// answer decides.
bool TSettingsWindow::ConfirmWrite(const TdataM90& held, const TdataM90& working)
{
    return !OnConfirmWrite || OnConfirmWrite(held, working);
}

bool TSettingsWindow::WriteOtherIdentity(const QString& question)
{
    return kx::dialogs().askYesNoDefaultNo(question);
}
