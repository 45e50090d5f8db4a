/*
 * Gives the tests one text client for the simulator over TCP or a pty, plus helpers that
 * configure, start and step a simulator. Incoming bytes from either transport pass through take(),
 * which cuts them into lines; next(), ask() and collect() then remove lines from that queue.
 * Reception hangs on Qt signals, so a line appears after the event loop has run. With a manual
 * clock, advance() alternates simulated time with event processing so that both sides keep up.
 */
#include "SimClient.h"
#include "TestUtil.h"
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace simtest
{

std::unique_ptr<SimClient> SimClient::tcp(quint16 port)
{
    std::unique_ptr<SimClient> c(new SimClient);
    c->m_socket = std::make_unique<QTcpSocket>();
    QTcpSocket* s = c->m_socket.get();
    SimClient* self = c.get();
    QObject::connect(s, &QTcpSocket::readyRead, s, [s, self] { self->take(s->readAll()); });
    s->connectToHost(QStringLiteral("127.0.0.1"), port);
    EXPECT_TRUE(kxtest::waitUntil([s] { return s->state() == QAbstractSocket::ConnectedState; }));
    return c;
}

std::unique_ptr<SimClient> SimClient::pty(const QString& path)
{
    std::unique_ptr<SimClient> c(new SimClient);
    c->m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(c->m_fd, 0) << "cannot open " << path.toStdString();
    if (c->m_fd < 0)
        return c;
    // Raw mode stops the terminal layer from echoing, translating line ends or holding input back
    // until a newline.
    termios tio{};
    ::tcgetattr(c->m_fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(c->m_fd, TCSANOW, &tio);
    c->m_notifier = std::make_unique<QSocketNotifier>(c->m_fd, QSocketNotifier::Read);
    SimClient* self = c.get();
    QObject::connect(c->m_notifier.get(), &QSocketNotifier::activated, c->m_notifier.get(), [self] {
        char buffer[4096];
        const ssize_t n = ::read(self->m_fd, buffer, sizeof buffer);
        if (n > 0)
            self->take(QByteArray(buffer, int(n)));
    });
    return c;
}

SimClient::~SimClient()
{
    // The notifier watches the descriptor, so it has to go before the descriptor is closed.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SimClient::connected() const
{
    return m_socket ? m_socket->state() == QAbstractSocket::ConnectedState : m_fd >= 0;
}

void SimClient::clear()
{
    kxtest::spin(20);
    m_raw.clear();
    m_lines.clear();
    m_chunks = 0;
}

void SimClient::take(const QByteArray& bytes)
{
    ++m_chunks;
    m_raw += bytes;
    for (char c : bytes) {
        // CR LF yields one line: CR stores it and LF then finds nothing collected. STX drops any
        // unfinished bytes before it, so a framed reply starts from an empty line.
        if (c == '\r' || c == '\n' || c == 0x03) {
            if (!m_partial.isEmpty())
                m_lines.append(m_partial);
            m_partial.clear();
        } else if (c == 0x02) {
            m_partial.clear();
        } else {
            m_partial.append(c);
        }
    }
}

void SimClient::send(const QByteArray& bytes)
{
    if (m_socket) {
        m_socket->write(bytes);
        m_socket->flush();
    } else if (m_fd >= 0) {
        EXPECT_EQ(::write(m_fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
}

QByteArray SimClient::next(int timeoutMs)
{
    if (!kxtest::waitUntil([this] { return !m_lines.isEmpty(); }, timeoutMs))
        return "<none>";
    return m_lines.takeFirst();
}

QByteArray SimClient::ask(const QByteArray& command, int timeoutMs)
{
    // Leftover lines go first, or a late reply to an earlier command would pass as this answer.
    m_lines.clear();
    send(command + ';');
    return next(timeoutMs);
}

QList<QByteArray> SimClient::collect(int ms)
{
    kxtest::spin(ms);
    QList<QByteArray> lines = m_lines;
    m_lines.clear();
    return lines;
}

kxsim::SimOptions testOptions()
{
    kxsim::SimOptions o;
    o.tcpPort = 0;
    o.udpPort = -1;
    o.loadScript = "0:0";
    o.calBusyMs = 100;
    return o;
}

kxsim::SimOptions steppedOptions()
{
    kxsim::SimOptions o = testOptions();
    o.manualClock = true;
    return o;
}

void advance(kxsim::Simulator& sim, int ms, int stepMs)
{
    for (int done = 0; done < ms; done += stepMs) {
        // The last step is cut to fit: 50 ms in steps of 20 runs as 20, 20 and 10.
        sim.clock().advance(qMin(stepMs, ms - done));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

bool advanceUntil(kxsim::Simulator& sim, const std::function<bool()>& cond, int simMs, int stepMs)
{
    for (int done = 0; done < simMs; done += stepMs) {
        if (cond())
            return true;
        // Steps here are whole, so 50 ms in steps of 20 can run to 60.
        advance(sim, stepMs, stepMs);
    }
    return cond();
}

std::unique_ptr<kxsim::Simulator> startSimulator(const kxsim::SimOptions& options)
{
    auto sim = std::make_unique<kxsim::Simulator>(options);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    return sim;
}

} // namespace simtest
