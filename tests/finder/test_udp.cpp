// The UDP component over loopback: binding and re-binding, received datagrams and their cut,
// what SendData refuses, host look-ups that fail or take long, status texts and socket errors.
#include "FinderPeers.h"
#include "QuorvikNMUDP.h"
#include "TestUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

// One datagram as OnDataReceived reported it, with the bytes that ReadData gave.
struct Received {
    int numberBytes;
    QByteArray fromIP;
    int port;
    QByteArray data;
};

class UdpTest : public ::testing::Test
{
protected:
    UdpTest()
    {
        // The event carries only the length and the sender; the bytes are fetched with ReadData
        // while the handler runs. A test that sets its own OnDataReceived replaces this one, so
        // received stays empty there and Deliver cannot be used.
        udp.OnDataReceived = [this](TQuorvikNMUDP* sender, int n, const QByteArray& from, int port) {
            Received r{n, from, port, {}};
            int length = 0;
            sender->ReadData(r.data, length);
            EXPECT_EQ(length, r.data.size());
            received.push_back(r);
        };
    }

    // Sends from the peer to 127.0.0.1:port and waits for the component to report it.
    bool Deliver(quint16 port, const QByteArray& datagram)
    {
        // Counting from here keeps datagrams of earlier calls from satisfying the wait.
        const size_t before = received.size();
        peer.sendTo(port, datagram);
        return kxtest::waitUntil([&] { return received.size() > before; }, 3000);
    }

    // Gives the message of a ViewerError, or an empty string when the action ends normally.
    // UDPSockError is caught here as well; any other exception goes on to the test framework and
    // fails the test.
    QString ErrorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const kx::ViewerError& e) {
            return e.message();
        }
        return {};
    }

    TQuorvikNMUDP udp;
    findertest::DeviceDouble peer;
    std::vector<Received> received;
};

TEST_F(UdpTest, BoundToAllInterfacesReportsEveryDatagramWithItsSenderAndCutsLongOnes)
{
    EXPECT_EQ(udp.LocalHost(), "0.0.0.0");
    EXPECT_EQ(udp.BoundPort(), 0) << "not bound before LocalHost or LocalPort is written";
    const quint16 port = findertest::freeUdpPort();
    // Either write binds a socket, so address and port are both as wanted only after the second
    // one.
    udp.SetLocalHost("0.0.0.0");
    udp.SetLocalPort(port);
    EXPECT_EQ(udp.BoundPort(), port);

    ASSERT_TRUE(Deliver(port, "hello"));
    EXPECT_EQ(received.back().numberBytes, 5);
    EXPECT_EQ(received.back().fromIP, "127.0.0.1");
    EXPECT_EQ(received.back().port, peer.port());
    EXPECT_EQ(received.back().data, "hello");

    // The reported length is that of the cut data, not the 3000 bytes sent. The datagram has to
    // stay longer than ReceiveBufferSize for this to test a cut.
    const QByteArray big(3000, 'x');
    ASSERT_TRUE(Deliver(port, big));
    EXPECT_EQ(received.back().numberBytes, TQuorvikNMUDP::ReceiveBufferSize);
    EXPECT_EQ(received.back().data, big.left(TQuorvikNMUDP::ReceiveBufferSize));
}

TEST_F(UdpTest, EveryWriteOfTheLocalAddressOrPortBindsAFreshSocketThatMaySendBroadcasts)
{
    const quint16 first = findertest::freeUdpPort();
    udp.SetLocalPort(first);
    // Kept only to compare addresses; the next write replaces the socket, so the pointer must not
    // be followed after it.
    QUdpSocket* const before = &udp.Socket();
    udp.SetLocalHost("127.0.0.1");
    EXPECT_NE(&udp.Socket(), before);
    EXPECT_EQ(udp.Socket().localAddress(), QHostAddress::LocalHost);
    EXPECT_EQ(udp.BoundPort(), first) << "the same port on the new address";
    ASSERT_TRUE(Deliver(first, "one"));

    const quint16 second = findertest::freeUdpPort();
    udp.SetLocalPort(second);
    ASSERT_TRUE(Deliver(second, "two"));
    // The port called first was held by two sockets in turn, on all interfaces and then on
    // 127.0.0.1. This bind succeeds only when both have let it go.
    QUdpSocket other;
    EXPECT_TRUE(other.bind(QHostAddress::LocalHost, first)) << "the old socket is closed";

    int broadcast = 0;
    socklen_t size = sizeof broadcast;
    // Asked of the system itself: without SO_BROADCAST it refuses a send to a broadcast address,
    // and a search depends on such sends.
    ASSERT_EQ(::getsockopt(int(udp.Socket().socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &broadcast, &size),
              0);
    EXPECT_NE(broadcast, 0);
}

TEST_F(UdpTest, SendDataRefusesAnEmptyBufferUnlessAHandlerSuppliesOne)
{
    udp.SetRemoteHost("127.0.0.1");
    udp.SetRemotePort(peer.port());
    int sent = 0;
    udp.OnDataSend = [&](TQuorvikNMUDP*) { ++sent; };
    struct Case {
        const char* name;
        bool hasHandler;
        bool handled;
        QByteArray supplied;
        QString error;
        int handlerCalls;
    };
    // A handler has to set handled and also supply a length above zero. "handler declines"
    // supplies 7 bytes and still ends in the error, because handled is false.
    const Case cases[] = {
        {"no handler", false, false, {}, "Invalid buffer", 0},
        {"handler declines", true, false, "ignored", "Invalid buffer", 1},
        {"handled without a length", true, true, {}, "Invalid buffer", 1},
        {"handler supplies", true, true, "BlahBlah", {}, 1},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // Cleared for each case, so that one without a handler does not inherit the handler of the
        // case before.
        udp.OnBufferInvalid = nullptr;
        if (c.hasHandler)
            udp.OnBufferInvalid = [&](bool& handled, QByteArray& buff, int& length) {
                ++calls;
                handled = c.handled;
                buff = c.supplied;
                length = int(c.supplied.size());
            };
        sent = 0;
        EXPECT_EQ(ErrorOf([&] { udp.SendData(QByteArray(), 0); }), c.error) << c.name;
        EXPECT_EQ(calls, c.handlerCalls) << c.name;
        EXPECT_EQ(sent, c.error.isEmpty() ? 1 : 0) << c.name;
    }
    // Of the four sends only the last reaches the peer, and it carries the handler's bytes, as
    // SendData itself was given none.
    ASSERT_TRUE(kxtest::waitUntil([&] { return !peer.requests.isEmpty(); }, 3000));
    EXPECT_EQ(peer.requests, QList<QByteArray>{"BlahBlah"});
}

TEST_F(UdpTest, ANullRemoteAddressSendsNothing)
{
    udp.SetRemotePort(peer.port());
    for (const QByteArray host : {"0.0.0.0", ""}) {
        udp.SetRemoteHost(host);
        QString error;
        try {
            udp.SendData("BlahBlah");
        } catch (const UDPSockError& e) {
            error = e.message();
        }
        EXPECT_EQ(error, host.isEmpty() ? "Host Lookup Canceled" : "Null Remote Address") << host.constData();
    }
    // There is no event to wait for, so the loop runs for a while: the peer records a datagram
    // only while events are processed, and an immediate check would pass even if one had been
    // sent.
    kxtest::spin(100);
    EXPECT_TRUE(peer.requests.isEmpty());
}

TEST_F(UdpTest, AHostNameThatDoesNotResolveIsOfferedToTheHandlerOnce)
{
    udp.SetRemoteHost("no-such-indicator");
    udp.SetRemotePort(peer.port());
    // Setting handled asks for one more look-up, so false makes 1 look-up and true makes 2. After
    // the second failure the handler is not asked again, which keeps one that always answers true
    // from looping for ever.
    for (const bool handled : {false, true}) {
        int lookups = 0;
        int asked = 0;
        // Calls done before it returns, so SendData also has to accept an answer that arrives
        // before it starts to wait. A null address means the name was not found.
        udp.SetLookup([&](const QString& name, QObject*, std::function<void(const QHostAddress&)> done) {
            EXPECT_EQ(name, "no-such-indicator");
            ++lookups;
            done(QHostAddress());
        });
        udp.OnInvalidHost = [&](bool& h) {
            ++asked;
            h = handled;
        };
        EXPECT_EQ(ErrorOf([&] { udp.SendData("BlahBlah"); }), "Host Lookup Canceled");
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(lookups, handled ? 2 : 1);
    }
}

TEST_F(UdpTest, ALookUpThatTakesLongKeepsEventsFlowing)
{
    const quint16 port = findertest::freeUdpPort();
    udp.SetLocalPort(port);
    udp.SetRemotePort(peer.port());
    udp.SetRemoteHost("slow-indicator");
    bool sending = false;
    bool receivedWhileSending = false;
    udp.OnDataReceived = [&](TQuorvikNMUDP*, int, const QByteArray&, int) { receivedWhileSending = sending; };
    QObject answerer;
    // The peer's datagram leaves after 50 ms and the look-up answers after 400 ms, so the datagram
    // arrives while SendData is still waiting. The answer's timer is tied to context and is
    // dropped if that object goes first.
    udp.SetLookup([&](const QString&, QObject* context, std::function<void(const QHostAddress&)> done) {
        QTimer::singleShot(50, &answerer, [&] { peer.sendTo(port, "meanwhile"); });
        QTimer::singleShot(400, context, [done] { done(QHostAddress::LocalHost); });
    });
    sending = true;
    // Returns only once the look-up has answered and runs the event loop in the meantime; sending
    // is therefore true for exactly the time of this call.
    udp.SendData("BlahBlah");
    sending = false;
    EXPECT_TRUE(receivedWhileSending);
    ASSERT_TRUE(kxtest::waitUntil([&] { return !peer.requests.isEmpty(); }, 3000));

    // The platform's own look-up, for a name every machine knows.
    udp.SetLookup(nullptr);
    udp.SetRemoteHost("localhost");
    // The first send already filled the list, and the wait below would pass at once without this.
    peer.requests.clear();
    udp.SendData("BlahBlah");
    EXPECT_TRUE(kxtest::waitUntil([&] { return !peer.requests.isEmpty(); }, 3000));
}

// The look-up thread answers on the event loop's thread, drops its answer when the wait is
// gone, and a resolver that hangs does not hold the end of the program.
TEST_F(UdpTest, TheLookUpThreadAnswersOnTheEventLoopAndNeverHoldsTheProgram)
{
    // Shared with the look-up thread, which reads it by reference, hence atomic.
    std::atomic<bool> release{false};
    const TQuorvikNMUDP::TLookup lookup = TQuorvikNMUDP::ThreadedLookup([&](const std::string& name) {
        while (name == "hung" && !release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return name == "kx" ? quint32(0x7f000001) : quint32(0);
    });
    std::vector<std::pair<QHostAddress, bool>> answers; // address, on the event loop's thread
    const auto record = [&](const QHostAddress& a) {
        answers.emplace_back(a, QThread::currentThread() == qApp->thread());
    };
    QObject context;
    lookup("kx", &context, record);
    lookup("nothing", &context, record);
    ASSERT_TRUE(kxtest::waitUntil([&] { return answers.size() == 2; }, 3000));
    for (const auto& [address, onLoop] : answers)
        EXPECT_TRUE(onLoop);
    // Two look-ups may finish in either order, so the addresses are sorted before comparing; the
    // null address counts as 0 and comes first.
    std::vector<QHostAddress> addresses{answers[0].first, answers[1].first};
    std::sort(addresses.begin(), addresses.end(), [](const QHostAddress& a, const QHostAddress& b) {
        return a.toIPv4Address() < b.toIPv4Address();
    });
    EXPECT_EQ(addresses, (std::vector<QHostAddress>{QHostAddress(), QHostAddress::LocalHost}));

    answers.clear();
    {
        // The resolver is held until release is set, so context object gone is certain to be
        // destroyed before the answer exists. Releasing it inside the block would leave that order
        // to chance.
        QObject gone;
        lookup("hung", &gone, record);
    }
    release = true;
    kxtest::spin(100);
    EXPECT_TRUE(answers.empty());

    // A program that ends while its resolver hangs for half a minute ends at once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement below runs in a child process, which in the threadsafe style starts the
    // program anew and repeats this test up to that point. The time measured includes this, so the
    // limit of 10 seconds is generous yet well below the resolver's 30.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EXIT(
        {
            TQuorvikNMUDP hung;
            hung.SetLookup(TQuorvikNMUDP::ThreadedLookup([](const std::string&) {
                std::this_thread::sleep_for(std::chrono::seconds(30));
                return quint32(0);
            }));
            hung.SetRemoteHost("hung");
            hung.SetRemotePort(2244);
            QTimer::singleShot(0, qApp, [&] {
                // Ending the loop can make the waiting SendData throw, and an exception must not
                // pass out of a callback into Qt's event loop.
                try {
                    hung.SendData("BlahBlah");
                } catch (const UDPSockError&) {
                }
            });
            QTimer::singleShot(50, qApp, &QCoreApplication::quit);
            std::exit(QCoreApplication::exec() + 7);
        },
        ::testing::ExitedWithCode(7), "");
    // The child's exit code is the 0 of quit() plus 7, which tells this way out from an ordinary
    // exit with 0.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(UdpTest, StatusTextsWithinTheReportLevelAndSocketErrors)
{
    QStringList statuses;
    udp.OnStatus = [&](TQuorvikNMUDP*, const QString& status) { statuses.append(status); };
    udp.SetRemoteHost("127.0.0.1");
    udp.SetRemotePort(peer.port());
    udp.SendData("BlahBlah");
    EXPECT_TRUE(statuses.isEmpty()) << "the default level reports nothing";

    udp.SetReportLevel(16);
    udp.SendData("BlahBlah");
    // The first argument is the code to let pass, the second the error found. Equal values return
    // normally but still report a status; 24 differs from 10035, so it is kept for LastError and
    // raised.
    udp.CheckSocketError(10035, 10035); // would block: not an error
    EXPECT_EQ(ErrorOf([&] { udp.CheckSocketError(10035, 24); }), "Unknown Error No. 24");
    // One text from SendData, one from each check, and a last one that joins its prefix and the
    // message without a space.
    EXPECT_EQ(statuses, QStringList({"Sending Data", "Checking Error In Error Manager",
                                     "Checking Error In Error Manager",
                                     "Looking Up Error MessageUnknown Error No. 24"}));
    EXPECT_EQ(udp.LastStatus(), "Looking Up Error MessageUnknown Error No. 24");
    EXPECT_EQ(udp.LastError(), 24);
}

// With every descriptor taken the socket cannot be made; that is reported, and the component
// binds again once descriptors are free.
TEST_F(UdpTest, ASocketThatCannotBeMadeRaisesTheErrorNumber)
{
    // Picked before the limit is lowered, since the probe needs a descriptor of its own.
    const quint16 wanted = findertest::freeUdpPort();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> taken;
    // dup gives the lowest free number, so everything below it is in use. If it is 9, a limit of
    // 10 allows 0 to 9 and nothing new can be opened; the loop further down takes whatever is
    // still left.
    int highest = ::dup(0);
    ASSERT_GE(highest, 0);
    taken.push_back(highest);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(highest + 1);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    for (int fd; (fd = ::dup(0)) >= 0;)
        taken.push_back(fd);
    // The message is only stored here and compared after the descriptors and the limit are
    // restored, so that a failing check can still open files and the following tests are not
    // affected.
    QString error;
    try {
        udp.SetLocalPort(wanted);
    } catch (const UDPSockError& e) {
        error = e.message();
    }
    for (int fd : taken)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // EMFILE is the system's error for a process that has reached its own limit of descriptors.
    EXPECT_EQ(error, QStringLiteral("Unknown Error No. %1").arg(EMFILE));

    // A failed bind leaves the component usable: the next write of the port makes a new socket.
    const quint16 port = findertest::freeUdpPort();
    udp.SetLocalPort(port);
    EXPECT_EQ(udp.BoundPort(), port);
}

} // namespace
