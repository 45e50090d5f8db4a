/*
 * Passes bytes to the sink in the order they were sent, at once or from a timer. Items wait with
 * the time they are due, the timer is set for the first of them, and drained() tells that nothing
 * is left.
 */
#include "OutputQueue.h"

namespace kxsim
{

OutputQueue::OutputQueue(Sink sink, const SimOptions& options, const SimClock& clock, QObject* parent)
    : QObject(parent), m_sink(std::move(sink)), m_options(options), m_clock(clock), m_timer(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &SimTimer::timeout, this, &OutputQueue::pump);
}

void OutputQueue::send(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // The direct way is open only while nothing waits; otherwise these bytes would overtake
    // earlier ones.
    if (m_queue.empty() && m_options.delayMs == 0 && !m_options.split) {
        m_sink(bytes);
        emit drained();
        return;
    }
    m_queue.push_back({m_clock.nowMs() + m_options.delayMs, bytes});
    schedule();
}

void OutputQueue::schedule()
{
    if (m_queue.empty() || m_timer.isActive())
        return;
    m_timer.start(int(qMax<qint64>(0, m_queue.front().due - m_clock.nowMs())));
}

void OutputQueue::pump()
{
    while (!m_queue.empty() && m_queue.front().due <= m_clock.nowMs()) {
        Item& head = m_queue.front();
        if (m_options.split) {
            m_sink(head.bytes.left(1));
            head.bytes.remove(0, 1);
            if (head.bytes.isEmpty())
                m_queue.pop_front();
            break; // the next byte in a later pass, so it travels on its own
        }
        m_sink(head.bytes);
        m_queue.pop_front();
    }
    // If the timer fired before the first item was due, nothing was sent and schedule() sets it
    // again for the time left.
    if (m_queue.empty())
        emit drained();
    else
        schedule();
}

} // namespace kxsim
