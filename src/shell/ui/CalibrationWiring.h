#pragma once
// TCalibrationWiring is the main window's side of the calibration actions: it locks the
// window while one runs, shows the busy pattern on the Calibration page's LCD, reads the
// settings afterwards and reports the outcome in the status bar.
#include "CalibrationFrame.h"
#include "CalibrationHost.h"

#include <QObject>
#include <functional>

class TFrmMain;
class TdatViewer;

class TCalibrationWiring final : public QObject, public TCalibrationHost
{
    Q_OBJECT
public:
    static constexpr int ReportShownMs = 30000;

    TCalibrationWiring(TFrmMain& window, TdatViewer& dat);

    TCalibrationFrame& Frame() { return FFrame; }

    void SetCalibrating(bool busy) override;
    void ShowCalibrationDisplay(const QByteArray& displayData) override;
    void UpdateStatusText() override;
    bool ReadSettings() override;
    void ReportCalibration(const QString& text) override;

    // The settings read; unset: the window's Read Settings command.
    std::function<bool()> ReadSettingsWorkflow;

private:
    TFrmMain& FWindow;
    TCalibrationFrame FFrame;
};
