#pragma once
// The indicator's calibration: zero and span points taken at the present signal (busy for a
// while, then done or an error code), direct mV/V signals, linearisation points, and the five
// calibration blocks that back all of it up.
#include "SimOptions.h"
#include <QByteArray>
#include <QList>
#include <array>
#include <optional>

namespace kxsim
{

class SettingsStore;

class Calibrator
{
public:
    Calibrator(const SettingsStore& store, const SimOptions& options);

    // Weight in display counts (without high resolution) for a load cell signal.
    double countsAt(double signal) const;

    // A zero ("LDW;") or span ("LWT;") calibration at this signal; it completes busyMs later.
    void startZero(double signal, qint64 nowMs);
    void startSpan(double signal, qint64 nowMs);
    // 1 while busy, then 0 or the error code of the last calibration.
    int status(qint64 nowMs);
    bool busy(qint64 nowMs) const { return m_running != Op::None && nowMs < m_doneAt; }
    // Counts the zero calibrations that succeeded, so the weighing can start its zero afresh.
    int zeroCalibrations() const { return m_zeroCalibrations; }

    qint32 directZero() const { return m_directZero; }
    qint32 directSpan() const { return m_directSpan; }
    bool setDirectZero(qint32 value);
    bool setDirectSpan(qint32 value);

    // Point n (1 to 5) at display weight w; false when it cannot be stored.
    bool setLinearisation(int n, qint32 weight);
    bool clearLinearisation(int n);
    // "percentage,weight" of point n, or nullopt for n outside 1 to 5.
    std::optional<QByteArray> linearisation(int n) const;

    static constexpr int BlockCount = 5;
    // "n,<hex>" for n in 0 to 4.
    std::optional<QByteArray> block(int n) const;
    // Takes a block as "block" reported it; false (nothing changed) when it is malformed.
    bool restoreBlock(const QByteArray& text);

private:
    enum class Op { None, Zero, Span };
    void finish();
    QList<qint32> blockValues(int n) const;
    void applyBlock(int n, const QList<qint32>& values);
    qint32 lastFullScale() const;

    const SettingsStore& m_store;
    int m_busyMs;
    int m_forcedError;

    double m_zeroSignal = 0.0;
    double m_spanSignal = 15000.0;
    qint32 m_spanWeight = 3000;
    qint32 m_directZero = 0;
    qint32 m_directSpan = 20000;
    std::array<qint32, 5> m_linPercent{};
    std::array<qint32, 5> m_linWeight{};

    Op m_running = Op::None;
    double m_pendingSignal = 0.0;
    qint64 m_doneAt = 0;
    int m_lastCode = 0;
    int m_zeroCalibrations = 0;
};

} // namespace kxsim
