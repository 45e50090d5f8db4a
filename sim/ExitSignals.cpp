/*
 * Carries termination signals into the Qt event loop: the handler writes the signal number to a
 * socket pair, and a notifier on the other end emits exitRequested from ordinary code. The
 * descriptors are shared by the whole process.
 */
#include "ExitSignals.h"
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kxsim
{

namespace
{
int pipeFds[2] = {-1, -1};

void onSignal(int signal)
{
    // Just a write, which is async-signal-safe; emitting a Qt signal here would not be.
    const char c = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &c, 1);
}
} // namespace

ExitSignals::ExitSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ExitSignals::readSignal);
    struct sigaction sa {
    };
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

ExitSignals::~ExitSignals()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // The notifier goes before its descriptor is closed.
    m_notifier.reset();
    for (int& fd : pipeFds)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

void ExitSignals::readSignal()
{
    char c = 0;
    if (::read(pipeFds[0], &c, 1) == 1)
        emit exitRequested(int(c));
}

} // namespace kxsim
