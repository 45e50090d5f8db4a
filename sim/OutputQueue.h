#pragma once
// The bytes a channel sends, in order: each reply in one write, or held back by the reply
// delay, or one byte per event-loop pass when replies are to arrive split.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace kxsim
{

class OutputQueue : public QObject
{
    Q_OBJECT
public:
    using Sink = std::function<void(const QByteArray&)>;
    OutputQueue(Sink sink, int delayMs, bool split, QObject* parent = nullptr);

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
    int m_delayMs;
    bool m_split;
    std::deque<Item> m_queue;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace kxsim
