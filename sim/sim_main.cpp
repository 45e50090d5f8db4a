// kx7300-sim: a simulated KX7300 indicator for the viewer's demo and end-to-end tests.
#include "ExitSignals.h"
#include "SimCommandLine.h"
#include "Simulator.h"
#include <QCoreApplication>
#include <cstdio>

// Returns 0 after help, 2 for a bad command line and 1 when the simulator cannot start; otherwise
// the event loop's exit code.
int main(int argc, char* argv[])
{
    // Must come first: the arguments are read from it, and the simulator's sockets and timers need
    // its event loop.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kx7300-sim"));
    kxsim::SimOptions options;
    QString text;
    switch (kxsim::SimCommandLine::parse(app.arguments(), &options, &text)) {
    case kxsim::SimCommandLine::Outcome::Help:
        std::fputs(qPrintable(text), stdout);
        return 0;
    case kxsim::SimCommandLine::Outcome::Error:
        std::fprintf(stderr, "kx7300-sim: %s\n", qPrintable(text));
        return 2;
    case kxsim::SimCommandLine::Outcome::Run:
        break;
    }

    kxsim::Simulator sim(options);
    if (options.verbose)
        QObject::connect(&sim, &kxsim::Simulator::traffic, &app,
                         [](const QByteArray& line) { std::fprintf(stderr, "%s\n", line.constData()); });
    kxsim::ExitSignals exitSignals;
    // quit() makes exec() return, so main ends normally and the destructor of sim closes the
    // endpoints and removes the pty's symlink.
    QObject::connect(&exitSignals, &kxsim::ExitSignals::exitRequested, &app,
                     [] { QCoreApplication::quit(); });
    if (!sim.start(&text)) {
        std::fprintf(stderr, "kx7300-sim: %s\n", qPrintable(text));
        return 1;
    }
    // Prints the port really bound, which is how a caller that asked for port 0 learns the number.
    // An endpoint that is off reports 0 and gets no line.
    if (sim.tcpPort())
        std::printf("tcp %s:%u\n", qPrintable(options.bindAddress), unsigned(sim.tcpPort()));
    if (!sim.ptyPath().isEmpty())
        std::printf("pty %s -> %s\n", qPrintable(sim.ptyPath()), qPrintable(sim.ptySlaveName()));
    if (sim.udpPort())
        std::printf("udp %s:%u\n", qPrintable(options.bindAddress), unsigned(sim.udpPort()));
    // Output to a pipe is buffered, and exec() does not return until the end; without the flush a
    // waiting parent process would not see the ports.
    std::fflush(stdout);
    return app.exec();
}
