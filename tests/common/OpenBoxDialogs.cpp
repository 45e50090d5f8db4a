/*
 * Each shown text goes through Box(), which runs a nested event loop until a 5 ms poll finds
 * closeWhen() true or the time-out passed.
 */
#include "OpenBoxDialogs.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace kxtest
{

OpenBoxDialogs::OpenBoxDialogs(int timeoutMs)
    : FTimeoutMs(timeoutMs), FInstalledBefore(kx::setDialogService(this))
{
}

OpenBoxDialogs::~OpenBoxDialogs()
{
    kx::setDialogService(FInstalledBefore);
}

void OpenBoxDialogs::Box(const QString& text)
{
    texts << text;
    ++open;
    const QDeadlineTimer deadline(FTimeoutMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // closeWhen is asked before the deadline, so a condition that holds late is not counted as
        // a time-out.
        if (!closeWhen || closeWhen())
            loop.quit();
        else if (deadline.hasExpired()) {
            timedOut = true;
            loop.quit();
        }
    });
    poll.start(5);
    loop.exec();
    --open;
}

} // namespace kxtest
