#pragma once
// The weighing platform and the indicator's weighing: a load that settles like a real platform,
// the load cell signal, zero, tare, gross/net, motion, zero tracking, ranges and overload, all
// from the present settings. Time only moves when advanceTo() is called, so it costs nothing idle.
#include "LoadProfile.h"
#include <QtGlobal>
#include <deque>
#include <random>

namespace kxsim
{

class SettingsStore;
class Calibrator;

class ScaleModel
{
public:
    struct Reading {
        qint64 shown = 0; // displayed weight in counts of the display (high resolution included)
        qint64 gross = 0;
        qint64 net = 0;
        int decimals = 0;
        bool netMode = false;
        bool motion = false;
        bool centreZero = false;
        bool overload = false;
        bool underload = false;
        int range = 1; // 1 or 2
        bool dualRange = false;
    };

    ScaleModel(const SettingsStore& store, const Calibrator& calibration, LoadProfile profile, quint32 seed);

    void advanceTo(qint64 nowMs);
    double signal() const { return m_signal; } // 0.0001 mV/V
    Reading reading() const;
    bool stable() const { return !reading().motion; }
    LoadProfile& profile() { return m_profile; }

    // The weighing keys' actions; false when the indicator refuses them now.
    bool zero();
    bool tare();
    bool toggleGrossNet();
    void clearTare();
    // Zero at power-up, when the settings ask for it.
    void powerUpZero();
    // A zero calibration moved the calibrated zero: the key zero starts afresh.
    void resetZero() { m_zeroOffset = 0.0; }

private:
    struct Range {
        qint64 fullScale; // display counts, high resolution included
        double step;      // count-by in counts of the display
        int number;
    };
    void step(double seconds);
    double rawGross() const; // display counts (high resolution included), before rounding
    int hrFactor() const;
    Range rangeFor(double gross) const;
    Range lastRange() const;
    bool motionNow(double step) const;
    bool zeroInRange(double newOffset) const;
    void trackZero();
    qint64 roundTo(double value, double step) const;

    const SettingsStore& m_store;
    const Calibrator& m_cal;
    LoadProfile m_profile;
    std::mt19937 m_rng;

    qint64 m_lastMs = -1;
    double m_simSeconds = 0.0;
    double m_position = 0.0; // load the platform carries now, in kg
    double m_velocity = 0.0;
    double m_signal = 0.0;
    double m_zeroOffset = 0.0; // display counts of the base resolution
    double m_tare = 0.0;       // display counts of the base resolution
    bool m_netMode = false;
    bool m_rangeTwoLatched = false;
    std::deque<double> m_history; // gross of the last second, one entry per step
};

} // namespace kxsim
