#pragma once
// A KX7300 indicator in software: serves its command set over TCP and a serial pty and answers
// the UDP discovery request. Runs on the caller's Qt event loop; tests start it on port 0
// (and udpPort -1 unless they test discovery) and ask tcpPort() for the port it got.
#include "SimClock.h"
#include "SimOptions.h"
#include <QObject>
#include <memory>

namespace kxsim
{

class Indicator;
class TcpEndpoint;
class PtyEndpoint;
class DiscoveryResponder;
class FaultInjector;

class Simulator : public QObject
{
    Q_OBJECT
public:
    explicit Simulator(const SimOptions& options, QObject* parent = nullptr);
    ~Simulator() override;

    // Opens every endpoint the options ask for (a negative port leaves one off); false with a
    // message when one cannot be opened. The indicator exists from a successful start on.
    bool start(QString* error);
    // Closes every endpoint (the pty's symlink is removed); also done by the destructor.
    void stop();

    quint16 tcpPort() const; // the port actually bound (0 when TCP is off)
    quint16 udpPort() const;
    QString ptyPath() const;      // the symlink to the pty's slave, empty when off
    QString ptySlaveName() const; // the slave device itself (/dev/pts/N)

    // The instrument behind the endpoints, for tests that want to look inside.
    Indicator& indicator();
    // Puts this load (kg; the factory calibration shows 1 kg as 1 count) on the platform from
    // now on, instead of the script or the wandering load.
    void setLoad(double kg);
    const SimOptions& options() const { return m_options; }
    // The simulator's time; with SimOptions::manualClock a test moves it with advance().
    SimClock& clock() { return *m_clock; }
    // The misbehaviour ends: from now on every command is answered at once, whole and clean, and
    // no connection is dropped. Replies already held back still go out when due.
    void clearFaults();

    // Commands received on any endpoint since start (after framing).
    int commandCount() const;

signals:
    // A line for --verbose: every command received and every reply sent.
    void traffic(const QByteArray& line);

private:
    bool startEndpoints(QString* error);
    void countTraffic(const QByteArray& line);

    SimOptions m_options;
    std::unique_ptr<SimClock> m_clock;
    std::unique_ptr<FaultInjector> m_faults;
    std::unique_ptr<Indicator> m_indicator;
    // Declared after the indicator: they go first, since their sessions refer to it.
    std::unique_ptr<TcpEndpoint> m_tcp;
    std::unique_ptr<PtyEndpoint> m_pty;
    std::unique_ptr<DiscoveryResponder> m_discovery;
    int m_commands = 0;
};

} // namespace kxsim
