#pragma once
// The tests' own small client of the simulator (not the viewer's link): sends raw bytes over
// TCP or a pty and collects the reply lines, with the simulator running in-process.
#include "SimOptions.h"
#include "Simulator.h"
#include <QByteArray>
#include <QList>
#include <QTcpSocket>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace simtest
{

class SimClient
{
public:
    static std::unique_ptr<SimClient> tcp(quint16 port);
    static std::unique_ptr<SimClient> pty(const QString& path);
    ~SimClient();

    void send(const QByteArray& bytes);
    // Sends the command (";" appended) and returns the next reply line; "<none>" after timeoutMs.
    QByteArray ask(const QByteArray& command, int timeoutMs = 2000);
    // The next reply line, or "<none>".
    QByteArray next(int timeoutMs = 2000);
    // Every line received within ms.
    QList<QByteArray> collect(int ms);
    QByteArray raw() const { return m_raw; }
    int chunks() const { return m_chunks; } // reads that brought bytes
    void clear();
    bool connected() const;

private:
    SimClient() = default;
    void take(const QByteArray& bytes);

    std::unique_ptr<QTcpSocket> m_socket;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_partial;
    QByteArray m_raw;
    int m_chunks = 0;
    QList<QByteArray> m_lines;
};

// Options for an in-process simulator on a free TCP port, without discovery.
kxsim::SimOptions testOptions();
// The same with the simulator's time standing still until the test advances it.
kxsim::SimOptions steppedOptions();
// Moves the simulator's manual clock on by ms in steps of at most stepMs, letting the timers that
// fall due run after each step.
void advance(kxsim::Simulator& sim, int ms, int stepMs = 10);
// Advances the simulator's clock by stepMs between tries until cond() holds or simMs of the
// simulator's time have passed; returns cond().
bool advanceUntil(kxsim::Simulator& sim, const std::function<bool()>& cond, int simMs, int stepMs = 50);
// A started simulator; the test fails when it does not start.
std::unique_ptr<kxsim::Simulator> startSimulator(const kxsim::SimOptions& options);

} // namespace simtest
