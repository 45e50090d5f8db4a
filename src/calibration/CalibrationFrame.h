#pragma once
// TCalibrationFrame is what every calibration action runs in: the window locked, display
// polls stopped and the busy pattern on the LCD for the action's length, the indicator's
// command and query transactions, the question that stores a calibration, and the settings
// read after the actions that change the calibration.
#include "CalibrationLog.h"
#include "CommandTable.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class TCalibrationHost;
class TCommandLink;
class TSettingsModel;

class TCalibrationFrame
{
public:
    // The Calibration LCD while an action runs: a bar in every digit.
    static inline const QByteArray BusyDisplay = "02020202020200000000";

    TCalibrationFrame(TCommandLink& link, TSettingsModel& settings, TCalibrationHost& host);

    void BeginCalibration();
    void EndCalibration();
    // BeginCalibration, the action, EndCalibration on every path; then, when the action
    // returned true and raised nothing, the settings are read again.
    void Run(const std::function<bool()>& action);

    // Raises "No instrument connected" without a connection.
    void RequireConnection() const;
    // A command acknowledged by "0"; "?" and the time-out show their box. ticks 0: the
    // response time-out.
    bool Command(const QByteArray& command, int ticks = 0);
    // A query answered by an integer from -99999 to 999999; none on time-out.
    std::optional<qint32> Query(kx::Cmd cmd);
    // "Save calibration in indicator?": Yes sends "TDD1;"; true when it was stored. question:
    // another text for the question.
    bool AskSaveCalibration(const QString& question = {});
    // "TDD1;": the indicator keeps its calibration over a power cycle; raises "Save settings to
    // indicator failed" when it does not take it.
    void StoreCalibration();

    // The configured decimal separator, for values shown to the technician.
    char DecimalSeparator() const { return FSeparator ? FSeparator() : '.'; }
    void SetDecimalSeparator(std::function<char()> separator) { FSeparator = std::move(separator); }

    TCommandLink& Link() { return FLink; }
    TSettingsModel& Settings() { return FSettings; }
    TCalibrationHost& Host() { return FHost; }
    TCalibrationLog& Log() { return FLog; }

private:
    TCommandLink& FLink;
    TSettingsModel& FSettings;
    TCalibrationHost& FHost;
    TCalibrationLog FLog;
    std::function<char()> FSeparator;
    bool FBusy = false;
};
