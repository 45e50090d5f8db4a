#include "OutputQueue.h"

namespace kxsim
{

OutputQueue::OutputQueue(Sink sink, int delayMs, bool split, QObject* parent)
    : QObject(parent), m_sink(std::move(sink)), m_delayMs(delayMs), m_split(split)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &OutputQueue::pump);
}

void OutputQueue::send(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_queue.empty() && m_delayMs == 0 && !m_split) {
        m_sink(bytes);
        emit drained();
        return;
    }
    m_queue.push_back({m_clock.elapsed() + m_delayMs, bytes});
    schedule();
}

void OutputQueue::schedule()
{
    if (m_queue.empty() || m_timer.isActive())
        return;
    m_timer.start(int(qMax<qint64>(0, m_queue.front().due - m_clock.elapsed())));
}

void OutputQueue::pump()
{
    while (!m_queue.empty() && m_queue.front().due <= m_clock.elapsed()) {
        Item& head = m_queue.front();
        if (m_split) {
            m_sink(head.bytes.left(1));
            head.bytes.remove(0, 1);
            if (head.bytes.isEmpty())
                m_queue.pop_front();
            break; // the next byte in a later pass, so it travels on its own
        }
        m_sink(head.bytes);
        m_queue.pop_front();
    }
    if (m_queue.empty())
        emit drained();
    else
        schedule();
}

} // namespace kxsim
