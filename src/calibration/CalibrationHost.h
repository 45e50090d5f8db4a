#pragma once
// What a calibration action needs from whoever runs it: the main window (controls locked,
// the Calibration page's LCD, the status bar, the settings read) or the command line.
#include <QByteArray>
#include <QString>

class TCalibrationHost
{
public:
    virtual ~TCalibrationHost() = default;

    // While busy: the hourglass, and the page control, tool bar and the File, Instrument and
    // Help menus disabled, so no second action can start.
    virtual void SetCalibrating(bool busy) = 0;
    // Display data for the Calibration page's LCD, repainted at once.
    virtual void ShowCalibrationDisplay(const QByteArray& displayData) = 0;
    virtual void UpdateStatusText() = 0;
    // Reads all settings from the indicator; false when the read did not complete.
    virtual bool ReadSettings() = 0;
    // Tells the technician what a finished calibration did.
    virtual void ReportCalibration(const QString& text) = 0;
};
