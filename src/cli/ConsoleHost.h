#pragma once
// The one host of the workflows that the command-line verbs run (settings, calibration,
// logging): no window, no display. Each transfer runs on its own and tells its progress on
// standard error, the passcode comes from the command line's option, and the settings read
// that every verb but the report starts with is one step with one wording.
#include "CalibrationHost.h"
#include "SettingsWorkflowHost.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <optional>

class TCommandLink;
class TSettingsModel;

class TConsoleHost final : public TSettingsWorkflowHost, public TCalibrationHost
{
public:
    TConsoleHost(TCommandLink& link, TSettingsModel& settings, QTextStream& progress);

    std::optional<QByteArray> Passcode; // --passcode
    bool PasscodeAsked = false;         // the indicator wanted one

    // Reads every setting of the indicator into the settings model; throws kx::ViewerError
    // with the step's failure ("Reading the settings failed: ...") when the read did not complete.
    void ReadOrFail();
    // The reason of the last read that did not complete.
    const QString& ReadFailure() const { return FReadFailure; }
    bool LastReadOk() const { return FLastReadOk; }
    // One line of progress.
    void Progress(const QString& text);

    // --- the settings workflows ---
    TBatchTransfer::TResult RunTransfer(TBatchTransfer& transfer, const QString& caption) override;
    std::optional<QByteArray> AskPasscode() override;

    // --- the calibration actions: nothing to lock or to show ---
    void SetCalibrating(bool) override {}
    void ShowCalibrationDisplay(const QByteArray&) override {}
    void UpdateStatusText() override {}
    bool ReadSettings() override;
    void ReportCalibration(const QString& text) override { Progress(text); }

private:
    TCommandLink& FLink;
    TSettingsModel& FSettings;
    QTextStream& FProgress;
    QString FReadFailure;
    bool FLastReadOk = false;
};
