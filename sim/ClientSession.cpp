/*
 * Runs one client's conversation: received bytes are framed into commands, each is checked against
 * the address prefix and the configured faults, and the answer goes into the output queue. A
 * command may also start or end a sample stream, which updateStream picks up from the shared
 * session context after the reply is queued. The stream's timer then sends whatever the sample
 * clock says is due. Once the session is dropping, further commands are ignored and the channel
 * closes when the queue has drained.
 */
#include "ClientSession.h"
#include "FaultInjector.h"
#include "Indicator.h"
#include "OutputQueue.h"

namespace kxsim
{

namespace
{
constexpr int AnyUnit = 99;
constexpr int EveryUnit = 98; // addresses all units; none answers
constexpr int MaxSamplesPerWrite = 100;

QByteArray eolBytes(Eol eol)
{
    switch (eol) {
    case Eol::Cr:
        return "\r";
    case Eol::Lf:
        return "\n";
    case Eol::Etx:
        return "\x03";
    default:
        return "\r\n";
    }
}

// "Snn" with two or more digits: a unit address prefix.
std::optional<int> addressPrefix(const QByteArray& text)
{
    // "S07" names unit 7, while "S7" is too short and counts as a command. So does a number too
    // large for int, where toInt fails.
    if (text.size() < 3 || text[0] != 'S')
        return std::nullopt;
    bool ok = false;
    for (int i = 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const int address = text.mid(1).toInt(&ok);
    return ok ? std::optional<int>(address) : std::nullopt;
}
} // namespace

ClientSession::ClientSession(Indicator& indicator, FaultInjector& faults, const SimOptions& options, int port,
                             Sink write, std::function<void()> close, QObject* parent)
    : QObject(parent), m_indicator(indicator), m_faults(faults), m_options(options),
      m_out(new OutputQueue(std::move(write), options, indicator.clock(), this)), m_close(std::move(close)),
      m_streamTimer(indicator.clock())
{
    m_context.port = port;
    connect(&m_streamTimer, &SimTimer::timeout, this, &ClientSession::streamTick);
    connect(m_out, &OutputQueue::drained, this, [this] {
        if (m_dropping && m_close)
            m_close();
    });
}

void ClientSession::receive(const QByteArray& bytes)
{
    for (const CommandFramer::Command& c : m_framer.feed(bytes))
        handle(c);
}

void ClientSession::handle(const CommandFramer::Command& command)
{
    if (m_dropping)
        return;
    if (!command.overflow) {
        if (const auto address = addressPrefix(command.text)) {
            m_prefix = address;
            return;
        }
    }
    // The prefix is used up by the next command, even one meant for another unit or one met with
    // silence.
    const std::optional<int> prefix = m_prefix;
    m_prefix.reset();
    ++m_commands;
    emit traffic("<< " + command.text);
    if (m_options.silent)
        return;
    const bool mine = !prefix || *prefix == AnyUnit || *prefix == m_indicator.networkAddress();
    if (!mine && *prefix != EveryUnit)
        return;
    const std::optional<CommandFault::Kind> fault =
        command.overflow ? std::nullopt : m_faults.commandFault(command.text);
    if (fault == CommandFault::Kind::Ignore)
        return;
    // Without a close function this fault has no effect and the command runs normally.
    if (fault == CommandFault::Kind::Close && m_close) {
        m_dropping = true;
        // With output still queued, the drained handler closes the channel instead, so earlier
        // replies get out first.
        if (m_out->empty())
            m_close();
        return;
    }
    QByteArray answer;
    if (command.overflow || m_faults.reject() || fault == CommandFault::Kind::Refuse)
        answer = "?";
    else if (fault == CommandFault::Kind::Forget)
        answer = "0";
    else
        answer = m_indicator.execute(command.text, m_context);
    // These two faults replace the answer after the command has run, so its effects stand; Refuse
    // and Forget skip execution.
    if (fault == CommandFault::Kind::Garble)
        answer = FaultInjector::garbledReply();
    else if (fault == CommandFault::Kind::Long)
        answer = FaultInjector::longReply();
    // A command to unit 98 has been executed by now but gets no reply.
    if (mine)
        reply(answer, command.framed);
    // Must follow the reply: a new stream sends its first sample at once, and that would otherwise
    // go out ahead of the answer.
    updateStream();
    if (m_options.dropAfter > 0 && m_commands >= m_options.dropAfter && m_close) {
        m_dropping = true;
        if (m_out->empty())
            m_close();
    }
}

void ClientSession::reply(const QByteArray& text, bool framed)
{
    if (text.isEmpty())
        return;
    const QByteArray eol = eolBytes(m_options.eol);
    const QByteArray junk = m_faults.noise();
    if (!junk.isEmpty())
        m_out->send(junk + eol);
    emit traffic(">> " + text);
    m_out->send(framed ? "\x02" + text + "\x03" : text + eol);
}

void ClientSession::updateStream()
{
    if (m_context.streamStarted) {
        m_context.streamStarted = false;
        m_streamRate = qMax(1, m_indicator.sampleRateHz());
        m_streamSent = 0;
        m_streamStartMs = m_indicator.nowMs();
        // At 2000 Hz the division gives 0, so the timer runs at 1 ms and streamTick sends several
        // samples per tick.
        m_streamTimer.start(qMax(1, 1000 / m_streamRate));
        streamTick();
    } else if (m_context.streamLeft == 0) {
        m_streamTimer.stop();
    }
}

// Samples due by the sample clock go out together, so rates above the timer's resolution hold.
void ClientSession::streamTick()
{
    // The 1 makes the first sample due at time zero. At 2000 Hz, 10 ms after the start, 10 * 2000
    // / 1000 + 1 = 21 samples are due in total, less those already counted.
    const qint64 due = (m_indicator.nowMs() - m_streamStartMs) * m_streamRate / 1000 + 1 - m_streamSent;
    QByteArray batch;
    const QByteArray eol = eolBytes(m_options.eol);
    // A negative streamLeft means no limit: it passes this test and is not counted down.
    for (qint64 i = 0; i < qMin<qint64>(due, MaxSamplesPerWrite) && m_context.streamLeft != 0; ++i) {
        if (m_options.stopStreamAfter > 0 && m_streamTotal >= m_options.stopStreamAfter)
            break; // fallen silent, as an indicator whose stream broke off
        ++m_streamTotal;
        const QByteArray sample = m_indicator.sample(m_context);
        if (m_options.verbose)
            emit traffic(">> " + sample);
        batch += sample + eol;
        if (m_context.streamLeft > 0)
            --m_context.streamLeft;
    }
    // Counts what was due, not what was written, so a backlog beyond 100 samples is skipped
    // instead of sent later.
    m_streamSent += qMax<qint64>(due, 0);
    m_out->send(batch);
    if (m_context.streamLeft == 0)
        m_streamTimer.stop();
}

} // namespace kxsim
