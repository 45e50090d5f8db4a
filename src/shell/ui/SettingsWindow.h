#pragma once
// TSettingsWindow: the main window's settings commands: Read and Write Settings (menu and
// tool bar, and the Calibration page's question), Open and Save of settings files, Print
// Settings and Save Report. It shows the workflows through the transfer and passcode
// dialogs and the window's pages; the workflows themselves live in the settings library.
#include "SettingsReport.h"
#include "SettingsWorkflowHost.h"
#include "WriteSettingsWorkflow.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class TFrmMain;
class TFrmPasscode;
class TFileIdentityQuestion;
class TFrmTraffic;
class TReadSettingsWorkflow;
class TSettingsFileActions;
class TSettingsReportActions;

class TSettingsWindow : public QObject, public TSettingsWorkflowHost
{
    Q_OBJECT

public:
    explicit TSettingsWindow(TFrmMain& window);
    ~TSettingsWindow() override;

    void ReadSettings1Click();
    void WriteSettings1Click();
    void Open1Click();
    void Save1Click();
    void Print1Click();
    void SaveReport1Click();

    // The read workflow of this window, for the actions that read the settings again.
    TReadSettingsWorkflow& ReadWorkflow() { return *FRead; }
    TFrmTraffic& TrafficDialog() { return *FTraffic; }
    TFrmPasscode& PasscodeDialog() { return *FPasscode; }
    TWriteSettingsWorkflow& WriteWorkflow() { return *FWrite; }
    TSettingsFileActions& FileActions() { return *FFiles; }
    QAction* SaveReport1 = nullptr;

    // The settings editor's share: take the pages into the working record (throws on a value
    // that cannot be taken) and fill them from it; what the pages show for the report.
    std::function<void()> OnTakeSettings;
    std::function<void()> OnShowSettings;
    std::function<TReportPageTexts()> OnReportPageTexts;
    // The Log page's own Open, Save and Print (log files, the chart).
    std::function<void()> OnOpenLog;
    std::function<void()> OnSaveLog;
    std::function<void()> OnPrintLog;
    // Shows what a write will change and asks; unset: every write goes ahead.
    std::function<bool(const TdataM90& held, const TdataM90& working)> OnConfirmWrite;

    // --- TSettingsWorkflowHost ---
    TBatchTransfer::TResult RunTransfer(TBatchTransfer& transfer, const QString& caption) override;
    std::optional<QByteArray> AskPasscode() override;
    void BlankDisplay() override;
    void TakeSettings() override;
    void ShowSettings() override;
    void SettingsArrived() override;
    bool SettingsPresent() const override;
    void UpdateStatusText() override;
    void SetBusy(bool busy) override;
    void Inform(const QString& text) override;
    bool ConfirmWrite(const TdataM90& held, const TdataM90& working) override;
    bool WriteOtherIdentity(const QString& question) override;

private:
    void AddSaveReportItem();
    bool OnLogPage() const;
    bool ReadAll();
    void ReadBack(TWriteSettingsWorkflow::TOutcome outcome);

    TFrmMain& FWindow;
    TFrmTraffic* FTraffic;   // child of the window
    TFrmPasscode* FPasscode; // child of the window
    std::unique_ptr<TReadSettingsWorkflow> FRead;
    std::unique_ptr<TWriteSettingsWorkflow> FWrite;
    std::unique_ptr<TSettingsFileActions> FFiles;
    std::unique_ptr<TSettingsReportActions> FReport;
    std::unique_ptr<TFileIdentityQuestion> FIdentity;
};
