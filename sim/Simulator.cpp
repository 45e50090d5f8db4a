/*
 * Puts the simulated instrument together and connects it to the outside. start() builds the
 * indicator first, since each endpoint is constructed with a reference to it, then opens TCP, pty
 * and discovery in that order. Traffic from the TCP and pty endpoints comes back through
 * countTraffic(), which counts commands and passes every line on. stop() drops the endpoints but
 * keeps the indicator and the count.
 */
#include "Simulator.h"
#include "DiscoveryResponder.h"
#include "FaultInjector.h"
#include "Indicator.h"
#include "PtyEndpoint.h"
#include "SimClock.h"
#include "TcpEndpoint.h"

namespace kxsim
{

// Opens nothing yet. m_options is declared first in the class, so it is ready when the fault
// injector is built from it.
Simulator::Simulator(const SimOptions& options, QObject* parent)
    : QObject(parent), m_options(options), m_clock(std::make_unique<SimClock>(options.manualClock)),
      m_faults(std::make_unique<FaultInjector>(m_options))
{
}

Simulator::~Simulator()
{
    stop();
}

bool Simulator::start(QString* error)
{
    QString message;
    const bool ok = startEndpoints(&message);
    if (!ok) {
        // An earlier endpoint may already be open, such as TCP when the pty fails, so a failed
        // start closes it again.
        stop();
        if (error)
            *error = message;
    }
    return ok;
}

bool Simulator::startEndpoints(QString* error)
{
    m_indicator = Indicator::create(m_options, *m_clock, error);
    if (!m_indicator)
        return false;
    const QHostAddress address(m_options.bindAddress);
    // QHostAddress only parses numeric addresses; a host name such as "localhost" gives a null
    // address and is refused.
    if (address.isNull()) {
        *error = QStringLiteral("Invalid bind address %1").arg(m_options.bindAddress);
        return false;
    }
    if (m_options.tcpPort >= 0) {
        m_tcp = std::make_unique<TcpEndpoint>(*m_indicator, *m_faults, m_options);
        connect(m_tcp.get(), &TcpEndpoint::traffic, this, &Simulator::countTraffic);
        if (!m_tcp->listen(address, quint16(m_options.tcpPort), error))
            return false;
    }
    if (!m_options.ptyPath.isEmpty()) {
        m_pty = std::make_unique<PtyEndpoint>(*m_indicator, *m_faults, m_options);
        connect(m_pty.get(), &PtyEndpoint::traffic, this, &Simulator::countTraffic);
        if (!m_pty->open(m_options.ptyPath, error))
            return false;
    }
    if (m_options.udpPort >= 0) {
        // Discovery gets a function, not a number, so it can ask for the port TCP really got when
        // tcpPort was 0.
        m_discovery =
            std::make_unique<DiscoveryResponder>(*m_indicator, m_options, [this] { return tcpPort(); });
        if (!m_discovery->bind(address, quint16(m_options.udpPort), error))
            return false;
    }
    return true;
}

void Simulator::stop()
{
    m_tcp.reset();
    m_pty.reset();
    m_discovery.reset();
}

void Simulator::countTraffic(const QByteArray& line)
{
    // Received commands are the lines marked "<<"; others are passed on uncounted.
    if (line.startsWith("<<"))
        ++m_commands;
    emit traffic(line);
}

quint16 Simulator::tcpPort() const
{
    return m_tcp ? m_tcp->port() : 0;
}
quint16 Simulator::udpPort() const
{
    return m_discovery ? m_discovery->port() : 0;
}
QString Simulator::ptyPath() const
{
    return m_pty ? m_pty->linkPath() : QString();
}
QString Simulator::ptySlaveName() const
{
    return m_pty ? m_pty->slaveName() : QString();
}
// Valid once start() has created the indicator, and still after stop(). Another start() replaces
// the object, so don't keep the reference across one.
Indicator& Simulator::indicator()
{
    return *m_indicator;
}
void Simulator::setLoad(double kg)
{
    m_indicator->scale().profile().setFixed(kg);
}

void Simulator::clearFaults()
{
    // Changed in place: the TCP endpoint holds a reference to m_options, so it needs no restart to
    // see the new values.
    m_options.silent = false;
    m_options.rejectRate = 0.0;
    m_options.noiseRate = 0.0;
    m_options.delayMs = 0;
    m_options.split = false;
    m_options.dropAfter = 0;
    m_options.commandFaults.clear();
    m_options.stopStreamAfter = 0;
}

int Simulator::commandCount() const
{
    return m_commands;
}

} // namespace kxsim
