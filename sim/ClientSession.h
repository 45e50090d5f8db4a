#pragma once
// One conversation with the program on a channel (a TCP connection or the serial line): frames
// commands, honours the unit address prefix, asks the indicator, and sends the replies and the
// continuous samples, misbehaving as the options ask.
#include "CommandFramer.h"
#include "SessionContext.h"
#include "SimOptions.h"
#include "SimTimer.h"
#include <QObject>
#include <functional>
#include <optional>

namespace kxsim
{

class Indicator;
class FaultInjector;
class OutputQueue;

class ClientSession : public QObject
{
    Q_OBJECT
public:
    using Sink = std::function<void(const QByteArray&)>;
    // close may be empty: a serial line cannot be hung up.
    ClientSession(Indicator& indicator, FaultInjector& faults, const SimOptions& options, int port,
                  Sink write, std::function<void()> close, QObject* parent = nullptr);

    void receive(const QByteArray& bytes);

signals:
    void traffic(const QByteArray& line);

private:
    void handle(const CommandFramer::Command& command);
    void reply(const QByteArray& text, bool framed);
    void updateStream();
    void streamTick();

    Indicator& m_indicator;
    FaultInjector& m_faults;
    const SimOptions& m_options;
    SessionContext m_context;
    CommandFramer m_framer;
    OutputQueue* m_out;
    std::function<void()> m_close;
    std::optional<int> m_prefix; // address named by the last "Snn;"
    int m_commands = 0;
    bool m_dropping = false;

    SimTimer m_streamTimer;
    qint64 m_streamStartMs = 0;
    qint64 m_streamSent = 0;
    qint64 m_streamTotal = 0; // samples sent in this session, for the stream's fault
    int m_streamRate = 0;
};

} // namespace kxsim
