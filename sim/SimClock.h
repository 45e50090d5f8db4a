#pragma once
// The simulator's time: milliseconds since it was switched on, read by everything that settles,
// streams, stays busy or holds a reply back. A real clock follows the wall clock; a manual one
// (for tests) stands still until advance() moves it, so a test steps through seconds of
// weighing at once. SimTimer waits on either kind.
#include <QElapsedTimer>
#include <QObject>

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

} // namespace kxsim
