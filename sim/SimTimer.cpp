#include "SimTimer.h"

namespace kxsim
{

SimTimer::SimTimer(const SimClock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SimTimer::fire);
    if (m_clock.manual())
        connect(&m_clock, &SimClock::advanced, this, &SimTimer::check);
}

void SimTimer::start(int intervalMs)
{
    m_intervalMs = qMax(0, intervalMs);
    if (!m_clock.manual()) {
        m_timer.start(m_intervalMs);
        return;
    }
    m_timer.stop();
    m_dueMs = m_clock.nowMs() + m_intervalMs;
    m_waiting = true;
    check();
}

void SimTimer::stop()
{
    m_waiting = false;
    m_timer.stop();
}

// Manual clock: a due timer fires from a zero-time QTimer, so it runs from the event loop and
// never inside advance().
void SimTimer::check()
{
    if (m_waiting && m_clock.nowMs() >= m_dueMs && !m_timer.isActive()) {
        m_waiting = false;
        m_timer.start(0);
    }
}

void SimTimer::fire()
{
    if (m_clock.manual()) {
        m_timer.stop();
        if (!m_timer.isSingleShot()) {
            // Intervals the clock jumped over are skipped, as a late QTimer skips them.
            m_dueMs += qMax(1, m_intervalMs);
            if (m_dueMs <= m_clock.nowMs())
                m_dueMs = m_clock.nowMs() + qMax(1, m_intervalMs);
            m_waiting = true;
        }
    }
    emit timeout();
    check();
}

} // namespace kxsim
