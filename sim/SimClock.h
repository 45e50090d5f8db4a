#pragma once
// The simulator's time: milliseconds since it was switched on, read by everything that settles,
// streams, stays busy or holds a reply back. A real clock follows the wall clock; a manual one
// (for tests) stands still until advance() moves it, so a test steps through seconds of
// weighing at once. SimTimer waits on either kind.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace kxsim
{

class SimClock : public QObject
{
    Q_OBJECT
public:
    explicit SimClock(bool manual = false, QObject* parent = nullptr);

    qint64 nowMs() const { return m_manual ? m_manualMs : m_real.elapsed(); }
    bool manual() const { return m_manual; }
    // Moves a manual clock on (ignored by a real one); timers that fall due fire from the event loop.
    void advance(qint64 ms);

signals:
    void advanced();

private:
    bool m_manual;
    qint64 m_manualMs = 0;
    QElapsedTimer m_real;
};

// A timer on a SimClock: on a real clock a plain QTimer; on a manual clock it falls due when
// the clock has been advanced far enough (an interval of 0 still fires on the next pass of the
// event loop, as a QTimer does).
class SimTimer : public QObject
{
    Q_OBJECT
public:
    explicit SimTimer(const SimClock& clock, QObject* parent = nullptr);

    void setSingleShot(bool singleShot) { m_timer.setSingleShot(singleShot); }
    void start(int intervalMs);
    void stop();
    bool isActive() const { return m_waiting || m_timer.isActive(); }

signals:
    void timeout();

private:
    void check();
    void fire();

    const SimClock& m_clock;
    QTimer m_timer;
    int m_intervalMs = 0;
    qint64 m_dueMs = 0;
    bool m_waiting = false; // manual clock: due at m_dueMs
};

} // namespace kxsim
