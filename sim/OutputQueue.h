#pragma once
// The bytes a channel sends, in order: each reply in one write, or held back by the reply
// delay, or one byte per event-loop pass when replies are to arrive split.
#include "SimOptions.h"
#include "SimTimer.h"
#include <QByteArray>
#include <QObject>
#include <deque>
#include <functional>

namespace kxsim
{

class OutputQueue : public QObject
{
    Q_OBJECT
public:
    using Sink = std::function<void(const QByteArray&)>;
    // The delay and the splitting are read from the options at every reply.
    OutputQueue(Sink sink, const SimOptions& options, const SimClock& clock, QObject* parent = nullptr);

    void send(const QByteArray& bytes);
    bool empty() const { return m_queue.empty(); }

signals:
    void drained();

private:
    struct Item {
        qint64 due;
        QByteArray bytes;
    };
    void pump();
    void schedule();

    Sink m_sink;
    const SimOptions& m_options;
    const SimClock& m_clock;
    std::deque<Item> m_queue;
    SimTimer m_timer;
};

} // namespace kxsim
