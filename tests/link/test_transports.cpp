// The transports on real devices: a pty for the serial port, a TCP server on 127.0.0.1,
// with the command link's transactions over both.
#include "CommandLink.h"
#include "FailureBoxes.h"
#include "IOIface.h"
#include "LinkPeers.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QSerialPort>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using linktest::PtyPeer;
using linktest::TcpPeer;

namespace
{

// Counts what a transport reports. Bind replaces all three handlers, so a fixture that needs the
// received bytes elsewhere must set OnReceive again after calling it.
struct Events {
    int connects = 0;
    int disconnects = 0;
    QByteArray received;
    void Bind(TIOIface& t)
    {
        t.OnConnect = [this](TIOIface*) { ++connects; };
        t.OnDisconnect = [this](TIOIface*) { ++disconnects; };
        t.OnReceive = [this](const QByteArray& data) { received += data; };
    }
};

TEST(NullTransport, ConnectsAndDisconnectsButIsNeverConnected)
{
    TIOIfaceNull t;
    Events e;
    e.Bind(t);
    // Open and Close raise their events although there is no line behind them, so whoever waits
    // for the events can go on; Connected() still stays false.
    t.Open();
    t.Close();
    EXPECT_EQ(e.connects, 1);
    EXPECT_EQ(e.disconnects, 1);
    EXPECT_FALSE(t.Connected());
    EXPECT_TRUE(t.Description().isEmpty());
}

TEST(SerialTransport, NamesPortsTheWayTheUserGaveThem)
{
    // COMn stands for /dev/ttyS(n-1), so com12 gives COM12 and /dev/ttyS11. A missing number, a 0
    // or an empty name counts as COM1. A name that does not fit the pattern, such as COMX or a
    // path, is used unchanged for both description and device.
    struct Case {
        QString name, description, device;
    } cases[] = {
        {"COM3", "COM3", "/dev/ttyS2"},    {"COM", "COM1", "/dev/ttyS0"},
        {"COM0", "COM1", "/dev/ttyS0"},    {"com12", "COM12", "/dev/ttyS11"},
        {"ttyUSB0", "ttyUSB0", "ttyUSB0"}, {"/dev/pts/7", "/dev/pts/7", "/dev/pts/7"},
        {"COMX", "COMX", "COMX"},          {"", "COM1", "/dev/ttyS0"},
    };
    for (const Case& c : cases) {
        TIOIfaceSerial t;
        t.SetPortName(c.name);
        EXPECT_EQ(t.Description(), c.description) << c.name.toStdString();
        EXPECT_EQ(t.SystemPortName(), c.device) << c.name.toStdString();
    }
}

// The text the error box shows for a port that would not open.
QString openError(TIOIfaceSerial& t)
{
    try {
        t.Open();
    } catch (const kx::ViewerError& error) {
        return error.message();
    }
    // Returned when nothing was thrown, so that a port opening by surprise fails the comparison
    // with a readable text.
    return QStringLiteral("opened");
}

TEST(SerialTransport, MissingPortThrowsNamingThePortAndTheReason)
{
    TIOIfaceSerial t;
    Events e;
    e.Bind(t);
    const QString path = kxtest::tempDir() + "/no-such-port";
    t.SetPortName(path);
    EXPECT_EQ(openError(t), "Serial port " + path + " cannot be opened: No such file or directory");
    // For a COM name the message adds the device in brackets, 250 - 1 = 249; for the path above,
    // name and device are the same and it is given once.
    t.SetPortName("COM250");
    EXPECT_EQ(openError(t), "Serial port COM250 (/dev/ttyS249) cannot be opened: No such file or directory");
    EXPECT_EQ(e.connects, 0);
    EXPECT_FALSE(t.Connected());
    t.Close(); // raises OnDisconnect even when the port was never open
    EXPECT_EQ(e.disconnects, 1);
}

class PtyTest : public ::testing::Test
{
protected:
    // Wires the link to a serial port on the slave side of the pty, but leaves the port closed:
    // each test opens it itself. A failed assertion in here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(pty.IsOpen());
        auto transport = std::make_unique<TIOIfaceSerial>();
        // Taken before the move, since the link owns the transport from InstallTransport on.
        serial = transport.get();
        serial->SetPortName(pty.SlavePath());
        serial->SetBaud(9600);
        serial->SetDataBits(8);
        serial->SetStopBits(1);
        serial->SetParity(0);
        link.InstallTransport(std::move(transport));
        e.Bind(*serial);
        // Must come after Bind, which has just pointed OnReceive at the event counter; without
        // this line no reply would reach the link. As a result e.received stays empty in this
        // fixture.
        serial->OnReceive = [this](const QByteArray& data) { link.ReceiveData(data); };
        // Counted in ticks, not milliseconds: with the 2 ms ticker below, 20 ticks are about 40
        // ms.
        link.SetResponseTimeout(20);
        link.ResetLink();
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [this] { link.LinkTick({}); });
        ticker.start(2);
        kx::ShowTransactionFailures(link, &ticker);
    }

    kxtest::ScriptedDialogs dialogs;
    PtyPeer pty;
    TCommandLink link;
    // Not owned; valid as long as the link keeps the transport.
    TIOIfaceSerial* serial = nullptr;
    Events e;
    QTimer ticker;
};

TEST_F(PtyTest, TransactsOverThePort)
{
    serial->Open();
    ASSERT_TRUE(serial->Connected());
    EXPECT_EQ(e.connects, 1);
    EXPECT_EQ(serial->Description(), pty.SlavePath());

    // Plays three kinds of instrument: "0" acknowledges, "?" refuses, and an empty array sends
    // nothing, so that the command runs into the time-out.
    pty.responder = [](const QByteArray& command) -> QByteArray {
        if (command == "LDW;")
            return "0\r\n";
        if (command == "LWT;")
            return "?\r\n";
        return {};
    };
    EXPECT_TRUE(link.Transact("LDW;", false, &TCommandLink::CheckedAckReply));
    EXPECT_FALSE(link.Transact("LWT;", false, &TCommandLink::CheckedAckReply));
    EXPECT_EQ(dialogs.texts(), QStringList{"Invalid Setting"});
    // Cleared so that the next check sees the time-out message alone.
    dialogs.clear();
    EXPECT_FALSE(link.Transact("TDD1", false, &TCommandLink::CheckedAckReply));
    EXPECT_EQ(dialogs.texts(), QStringList{"Instrument Not Responding"});
    // "TDD1" was given without a semicolon and is sent with one, while "LDW;" does not get a
    // second.
    EXPECT_EQ(pty.received, "LDW;LWT;TDD1;");
}

TEST_F(PtyTest, BusyPortThrowsAndRaisesNoConnect)
{
    serial->Open();
    ASSERT_TRUE(serial->Connected());
    TIOIfaceSerial second;
    Events other;
    other.Bind(second);
    second.SetPortName(pty.SlavePath());
    // The first transport still holds the device, so the second open has to fail without raising
    // OnConnect and without disturbing the first.
    EXPECT_THROW(second.Open(), kx::ViewerError);
    EXPECT_EQ(other.connects, 0);
    EXPECT_FALSE(second.Connected());
    EXPECT_TRUE(serial->Connected());
}

TEST_F(PtyTest, FarEndClosingIsOneDisconnectAndNoErrorStorm)
{
    serial->Open();
    ASSERT_TRUE(serial->Connected());
    // Reaches the QSerialPort inside the transport to count its errors directly; the transport's
    // own events would not show errors repeating underneath.
    auto* port = serial->findChild<QSerialPort*>();
    ASSERT_NE(port, nullptr);
    int errors = 0;
    QObject::connect(port, &QSerialPort::errorOccurred, port, [&](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::NoError)
            ++errors;
    });
    pty.CloseMaster();
    ASSERT_TRUE(kxtest::waitUntil([&] { return e.disconnects > 0; }, 3000));
    // A port whose far end has gone could go on reporting errors. The count is taken at the
    // disconnect and compared after another 300 ms of event processing: it must not have grown,
    // and no second disconnect may have come.
    const int errorsAtDisconnect = errors;
    kxtest::spin(300);
    EXPECT_EQ(e.disconnects, 1);
    EXPECT_FALSE(serial->Connected());
    EXPECT_EQ(errors, errorsAtDisconnect);
    EXPECT_LE(errors, 2);
}

TEST(SocketTransport, DescribesItselfByHostOrAddress)
{
    TIOIfaceSocket t;
    t.SetAddress("192.168.1.20");
    t.SetPort(4001);
    EXPECT_EQ(t.Description(), "192.168.1.20:4001");
    // Once a host name is set it takes the place of the address in the description; the port
    // stays.
    t.SetHost("scale-3");
    EXPECT_EQ(t.Description(), "scale-3:4001");
    EXPECT_FALSE(t.Connected());
}

TEST(SocketTransport, RefusedConnectReportsTheSystemErrorReasonAndPeer)
{
    kxtest::ScriptedDialogs dialogs;
    quint16 port = 0;
    {
        QTcpServer probe; // a port that was free a moment ago and has no listener now
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    TIOIfaceSocket t;
    Events e;
    e.Bind(t);
    t.SetAddress("127.0.0.1");
    t.SetPort(port);
    QStringList failures;
    // A socket connects asynchronously, so the failure comes later through this signal and not as
    // an exception from Open(), as it does for the serial port.
    QObject::connect(&t, &TIOIface::Failed, &t, [&](const QString& text) { failures << text; });
    t.Open();
    ASSERT_TRUE(kxtest::waitUntil([&] { return !failures.isEmpty(); }, 5000));
    EXPECT_EQ(
        failures,
        QStringList{QString("Asynchronous socket error 111: Connection refused (127.0.0.1:%1)").arg(port)});
    EXPECT_TRUE(dialogs.shown.empty()) << "the transport tells, whoever runs it shows";
    // Gives a late connect or disconnect event time to arrive before both counts are checked for
    // zero.
    kxtest::spin(50);
    EXPECT_EQ(e.connects, 0);
    EXPECT_EQ(e.disconnects, 0);
    EXPECT_FALSE(t.Connected());
}

TEST(SocketTransport, TransactsWithAPeerAndHearsItLeave)
{
    kxtest::ScriptedDialogs dialogs;
    TcpPeer peer;
    TCommandLink link;
    auto transport = std::make_unique<TIOIfaceSocket>();
    TIOIfaceSocket* socket = transport.get();
    socket->SetHost("localhost");
    socket->SetAddress("127.0.0.1");
    socket->SetPort(peer.Port());
    link.InstallTransport(std::move(transport));
    Events e;
    // Set one by one and not through Bind, which would also replace OnReceive and cut the link off
    // from the replies.
    socket->OnConnect = [&](TIOIface*) { ++e.connects; };
    socket->OnDisconnect = [&](TIOIface*) { ++e.disconnects; };
    link.SetResponseTimeout(20);
    link.ResetLink();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { link.LinkTick({}); });
    ticker.start(2);
    kx::ShowTransactionFailures(link, &ticker);

    socket->Open();
    // Both ends are waited for, because the client may see the connection before the peer has
    // accepted it.
    ASSERT_TRUE(kxtest::waitUntil([&] { return e.connects == 1 && peer.HasClient(); }));
    EXPECT_TRUE(socket->Connected());
    EXPECT_EQ(socket->Description(), QString("localhost:%1").arg(peer.Port()));

    // The reply arrives in two pieces, the way a busy network may deliver it.
    peer.responder = [&](const QByteArray& command) -> QByteArray {
        if (command != "S99;ENU?;")
            return "?\r";
        // The line end follows 30 ms after the digit, within the time-out of 20 ticks of 2 ms. The
        // link must hold the lone "3" back until then and not take it for a whole reply. The
        // ticker is the context object, so the timer cannot fire once it is gone.
        QTimer::singleShot(30, &ticker, [&] { peer.Send("\r\n"); });
        return "3";
    };
    // AddressPrefix(99) gives "S99;", which makes the whole command the "S99;ENU?;" the responder
    // looks for.
    EXPECT_TRUE(
        link.Transact(TCommandLink::AddressPrefix(99) + "ENU?;", false, &TCommandLink::IntegerReply, "ENU"));
    EXPECT_EQ(link.ReplyValue(), 3);
    // A "?" is a refusal even where free text is expected.
    EXPECT_FALSE(link.Transact("TDD1", false, &TCommandLink::TextReply));
    EXPECT_EQ(dialogs.texts(), QStringList{"Invalid Setting"});

    peer.CloseClient();
    ASSERT_TRUE(kxtest::waitUntil([&] { return e.disconnects > 0; }));
    // Leaves time for a second disconnect, which would be an error, to show up.
    kxtest::spin(50);
    EXPECT_EQ(e.disconnects, 1);
    EXPECT_FALSE(socket->Connected());
    EXPECT_EQ(dialogs.texts(), QStringList{"Invalid Setting"}); // leaving is no error
}

} // namespace
