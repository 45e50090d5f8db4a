/*
 * Passes quit signals from the handler to the event loop through a socket pair: OnSignal writes
 * one byte, the notifier wakes ReadSignal, and that calls the callback. The descriptors are global
 * because a signal handler gets no object, so only one TQuitSignals may exist at a time.
 */
#include "QuitSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// A signal handler may only write to a descriptor; the notifier reads it on the event loop.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int signal)
{
    const char code = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &code, 1);
}

} // namespace

TQuitSignals::TQuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent), FOnQuit(std::move(onQuit))
{
    // Without the pair no handlers are installed, and the signals keep their previous effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0)
        return;
    FNotifier = std::make_unique<QSocketNotifier>(gSignalPipe[1], QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, &TQuitSignals::ReadSignal);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

TQuitSignals::~TQuitSignals()
{
    // Default handling returns before the descriptors are closed, so OnSignal cannot write to a
    // closed or reused one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    FNotifier.reset();
    for (int& fd : gSignalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TQuitSignals::ReadSignal()
{
    char code = 0;
    if (::read(gSignalPipe[1], &code, 1) == 1 && FOnQuit)
        FOnQuit();
}
