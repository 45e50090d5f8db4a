/*
 * Connects a pseudo-terminal to a command session. Bytes read from the master go to the session,
 * and its replies come back through write() into a pending buffer that is flushed as far as the
 * line takes them. A periodic check throws away replies that nobody reads. open() must succeed
 * before any traffic, and close() undoes it in an order that matters.
 */
#include "PtyEndpoint.h"
#include "ClientSession.h"
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kxsim
{

namespace
{
// What a serial line buffers when no program reads it; the rest is lost as on a real line.
constexpr int MaxPending = 64 * 1024;
constexpr int UnreadCheckMs = 1000;

QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

PtyEndpoint::PtyEndpoint(Indicator& indicator, FaultInjector& faults, const SimOptions& options,
                         QObject* parent)
    : QObject(parent), m_indicator(indicator), m_faults(faults), m_options(options)
{
}

PtyEndpoint::~PtyEndpoint()
{
    close();
}

// error must point to a string, as it is written without a test. A failure after the pair exists
// closes both ends again.
bool PtyEndpoint::open(const QString& linkPath, QString* error)
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        *error = systemError("Cannot create a pseudo-terminal");
        return false;
    }
    m_slaveName = QString::fromLocal8Bit(name);
    termios tio{};
    // Without raw mode the terminal layer would echo replies back as commands, translate line ends
    // and hold input until a line is complete.
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);

    const QFileInfo existing(linkPath);
    // exists() follows a link and is false when its target is gone, so isSymLink() is needed to
    // find a link left over from an earlier run.
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isSymLink()) {
            *error = QStringLiteral("%1 exists and is not a symlink; not replacing it").arg(linkPath);
            close();
            return false;
        }
        QFile::remove(linkPath);
    }
    if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0) {
        *error = systemError(qPrintable(QStringLiteral("Cannot create the symlink %1").arg(linkPath)));
        close();
        return false;
    }
    // Set only once the link is ours, so that close() after a failure above does not touch what
    // was at that path.
    m_linkPath = linkPath;

    m_session = new ClientSession(
        m_indicator, m_faults, m_options, SessionContext::SerialPort,
        [this](const QByteArray& b) { write(b); }, {}, this);
    connect(m_session, &ClientSession::traffic, this, &PtyEndpoint::traffic);
    m_unreadCheck.setInterval(UnreadCheckMs);
    connect(&m_unreadCheck, &QTimer::timeout, this, &PtyEndpoint::dropUnread);
    m_readNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &PtyEndpoint::readMaster);
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &PtyEndpoint::flushPending);
    return true;
}

void PtyEndpoint::close()
{
    m_unreadCheck.stop();
    m_readNotifier.reset();
    m_writeNotifier.reset();
    // Another process may have pointed the link at its own terminal since; it is removed only
    // while it still leads to this slave.
    if (!m_linkPath.isEmpty() && QFileInfo(m_linkPath).symLinkTarget() == m_slaveName)
        QFile::remove(m_linkPath);
    m_linkPath.clear();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

void PtyEndpoint::readMaster()
{
    char buffer[4096];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    // At most 4096 bytes are taken per call; if more wait, the notifier fires again. An error or
    // an empty read is ignored.
    if (n > 0)
        m_session->receive(QByteArray(buffer, int(n)));
}

void PtyEndpoint::write(const QByteArray& bytes)
{
    // Bytes that do not fit are dropped as a whole, not cut: with 60000 waiting, another 6000
    // would exceed 65536 and are lost.
    if (m_pending.size() + bytes.size() > MaxPending)
        return;
    m_pending += bytes;
    flushPending();
}

void PtyEndpoint::flushPending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (n <= 0)
            break;
        m_pending.remove(0, int(n));
        m_writtenSince += n;
    }
    // Enabled only while bytes wait, since a writable line would otherwise wake the event loop
    // over and over.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_pending.isEmpty());
    if (!m_unreadCheck.isActive() && m_master >= 0)
        m_unreadCheck.start();
}

// Nothing taken from the line for a whole check period while bytes wait: nobody is there.
void PtyEndpoint::dropUnread()
{
    int queued = 0;
    if (::ioctl(m_slave, FIONREAD, &queued) != 0)
        return;
    // What a reader took is what was queued before plus what was written since, less what is
    // queued now. With 100 before, 50 written and 150 queued the result is 0 and the line is
    // flushed; with 120 queued, 30 were read and the bytes stay.
    const qint64 consumed = m_queuedBefore + m_writtenSince - queued;
    m_writtenSince = 0;
    m_queuedBefore = queued;
    if (queued > 0 && consumed <= 0) {
        ::tcflush(m_slave, TCIFLUSH);
        m_pending.clear();
        m_queuedBefore = 0;
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
    }
    // With nothing waiting the check can rest; flushPending() starts it again with both counters
    // at zero.
    if (m_queuedBefore == 0 && m_pending.isEmpty())
        m_unreadCheck.stop();
}

} // namespace kxsim
