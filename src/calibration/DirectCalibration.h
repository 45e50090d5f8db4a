#pragma once
// TDirectCalibration sends a known zero and full-scale load cell signal (mV/V, typed in the
// system's notation) in one action, for calibrating without test weights.
#include <QString>
#include <optional>

class TCalibrationFrame;

class TDirectCalibration
{
public:
    static constexpr qint32 Limit = 32000; // 3.2 mV/V in 0.0001 mV/V
    static constexpr int SignalWriteTicks = 200;

    explicit TDirectCalibration(TCalibrationFrame& frame) : FFrame(frame) {}

    void btnCalDirectClick(const QString& zeroText, const QString& spanText);

    // A number in the system locale's notation, times 10000, rounded half to even.
    static std::optional<qint32> SignalUnits(const QString& text);

private:
    void CheckSignals(qint32 zero, qint32 span) const;

    TCalibrationFrame& FFrame;
};
