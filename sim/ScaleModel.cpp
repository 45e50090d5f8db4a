#include "ScaleModel.h"
#include "Calibrator.h"
#include "SettingsStore.h"
#include <algorithm>
#include <cmath>

namespace kxsim
{

namespace
{
constexpr double StepSeconds = 0.005;
constexpr double KgToSignal = 5.0;                   // the simulated cell: 2.0 mV/V at 4000 kg
constexpr double Omega = 2 * 3.14159265358979 * 1.5; // the platform swings, then settles in about 2 s
constexpr double Damping = 0.5;
constexpr int HistorySteps = 200; // one second
const int CountBy[] = {1, 2, 5, 10, 20, 50, 100};

// Motion and zero-tracking windows by index: divisions within a period.
struct Window {
    double divisions;
    int steps;
};
const Window Windows[] = {{0, 0},   {0.5, 200}, {1, 200},  {2, 200}, {5, 200}, {0.5, 100}, {1, 100},
                          {2, 100}, {5, 100},   {0.5, 40}, {1, 40},  {2, 40},  {5, 40}};

Window window(int index)
{
    return Windows[qBound(0, index, 12)];
}
} // namespace

ScaleModel::ScaleModel(const SettingsStore& store, const Calibrator& calibration, LoadProfile profile,
                       quint32 seed)
    : m_store(store), m_cal(calibration), m_profile(std::move(profile)), m_rng(seed)
{
}

int ScaleModel::hrFactor() const
{
    return m_store.number("IAD", 1, 3) == 1 ? 10 : 1;
}

ScaleModel::Range ScaleModel::lastRange() const
{
    const int mode = m_store.number("WMD", -1, 0);
    const int r = mode == 2 || mode == 3 ? 2 : 1;
    return {qint64(m_store.number("IAD", r, 0)) * hrFactor(),
            double(CountBy[qBound(1, m_store.number("IAD", r, 2), 7) - 1]), r};
}

ScaleModel::Range ScaleModel::rangeFor(double gross) const
{
    const Range one{qint64(m_store.number("IAD", 1, 0)) * hrFactor(),
                    double(CountBy[qBound(1, m_store.number("IAD", 1, 2), 7) - 1]), 1};
    const int mode = m_store.number("WMD", -1, 0);
    if (mode == 2)
        return m_rangeTwoLatched ? lastRange() : one;
    if (mode == 3)
        return std::abs(gross) > one.fullScale ? lastRange() : one;
    return one;
}

void ScaleModel::advanceTo(qint64 nowMs)
{
    if (m_lastMs < 0)
        m_lastMs = nowMs;
    double seconds = (nowMs - m_lastMs) / 1000.0;
    m_lastMs = nowMs;
    // After a long pause the platform has long settled: skip ahead instead of replaying it.
    if (seconds > 5.0) {
        m_simSeconds += seconds - 2.0;
        seconds = 2.0;
    }
    for (; seconds >= StepSeconds; seconds -= StepSeconds)
        step(StepSeconds);
    m_lastMs -= qint64(seconds * 1000.0);
}

void ScaleModel::step(double dt)
{
    m_simSeconds += dt;
    const double target = m_profile.targetAt(m_simSeconds);
    const double accel = -2 * Damping * Omega * m_velocity - Omega * Omega * (m_position - target);
    m_velocity += accel * dt;
    m_position += m_velocity * dt;
    std::uniform_real_distribution<double> noise(-0.04, 0.04);
    m_signal = m_position * KgToSignal + noise(m_rng);

    const double gross = rawGross();
    m_history.push_back(gross);
    if (m_history.size() > HistorySteps)
        m_history.pop_front();
    const Range one = rangeFor(0.0);
    if (m_store.number("WMD", -1, 0) == 2) {
        if (std::abs(gross) > one.fullScale)
            m_rangeTwoLatched = true;
        else if (std::abs(gross) < one.step)
            m_rangeTwoLatched = false;
    }
    trackZero();
}

double ScaleModel::rawGross() const
{
    return (m_cal.countsAt(m_signal) - m_zeroOffset) * hrFactor();
}

bool ScaleModel::motionNow(double step) const
{
    const Window w = window(m_store.number("MTD", -1, 0));
    if (w.steps == 0 || m_history.empty())
        return false;
    const int n = std::min<int>(w.steps, int(m_history.size()));
    const auto [lo, hi] = std::minmax_element(m_history.end() - n, m_history.end());
    return *hi - *lo > w.divisions * step;
}

bool ScaleModel::zeroInRange(double newOffset) const
{
    static const double Limits[4][2] = {{-0.20, 0.20}, {-1.0, 1.0}, {-0.02, 0.02}, {-0.01, 0.03}};
    const int r = qBound(1, m_store.number("ZST", -1, 2), 4) - 1;
    const double fs = double(lastRange().fullScale) / hrFactor();
    return newOffset >= Limits[r][0] * fs && newOffset <= Limits[r][1] * fs;
}

// Zero tracking follows a slow drift near zero while the scale is stable and shows gross.
void ScaleModel::trackZero()
{
    const Window w = window(m_store.number("ZST", -1, 1));
    if (w.steps == 0 || m_netMode)
        return;
    const double gross = rawGross();
    const Range r = rangeFor(gross);
    if (std::abs(gross) > w.divisions * r.step || motionNow(r.step))
        return;
    const double next = m_zeroOffset + gross / hrFactor() * 0.02;
    if (zeroInRange(next))
        m_zeroOffset = next;
}

qint64 ScaleModel::roundTo(double value, double step) const
{
    return std::llround(value / step) * qint64(step);
}

ScaleModel::Reading ScaleModel::reading() const
{
    Reading r;
    const double gross = rawGross();
    const Range range = rangeFor(gross);
    const Range last = lastRange();
    r.decimals = m_store.number("IAD", 1, 1) + (hrFactor() == 10 ? 1 : 0);
    r.range = range.number;
    r.dualRange = m_store.number("WMD", -1, 0) == 2 || m_store.number("WMD", -1, 0) == 3;
    r.gross = roundTo(gross, range.step);
    r.net = roundTo(gross - m_tare * hrFactor(), range.step);
    r.netMode = m_netMode;
    r.shown = m_netMode ? r.net : r.gross;
    r.motion = motionNow(range.step);
    const qint32 band = m_store.number("ZST", -1, 3);
    r.centreZero = std::abs(gross) <= (band > 0 ? band * hrFactor() : range.step / 4.0);
    r.overload = gross > last.fullScale + 9 * last.step;
    r.underload = gross < -double(last.fullScale);
    return r;
}

bool ScaleModel::zero()
{
    if (m_netMode)
        return false;
    const double next = m_zeroOffset + rawGross() / hrFactor();
    if (!zeroInRange(next))
        return false;
    m_zeroOffset = next;
    m_history.assign(m_history.size(), 0.0);
    return true;
}

bool ScaleModel::tare()
{
    const Reading r = reading();
    if (r.overload || r.underload)
        return false;
    if (r.gross <= 0) {
        clearTare();
        return true;
    }
    const double tare = double(r.gross) / hrFactor();
    const qint32 limit = m_store.number("IAD", 1, 4);
    if (limit > 0 && tare > limit)
        return false;
    m_tare = tare;
    m_netMode = true;
    return true;
}

bool ScaleModel::toggleGrossNet()
{
    if (m_tare == 0.0 && !m_netMode)
        return false;
    m_netMode = !m_netMode;
    return true;
}

void ScaleModel::clearTare()
{
    m_tare = 0.0;
    m_netMode = false;
}

void ScaleModel::powerUpZero()
{
    if (m_store.number("ZST", -1, 0) == 1)
        zero();
}

} // namespace kxsim
