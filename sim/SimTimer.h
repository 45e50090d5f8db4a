#pragma once
// A timer on a SimClock: on a real clock a plain QTimer; on a manual clock it falls due when
// the clock has been advanced far enough (an interval of 0 still fires on the next pass of the
// event loop, as a QTimer does).
#include "SimClock.h"
#include <QObject>
#include <QTimer>

namespace kxsim
{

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
