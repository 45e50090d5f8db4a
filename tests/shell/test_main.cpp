// The command line: the connection targets that --connect accepts and refuses, how a target
// describes itself, and the arguments that belong to no verb.
#include "ComSettings.h"
#include "CommandLine.h"
#include "IOIface.h"
#include "IOIfaceConfigure.h"
#include "TestUtil.h"
#include "dmViewer.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandLine, ConnectTargets)
{
    // One target and what must come of it. hostOrPort is the host of a tcp target or the port name
    // of a serial one; port stays 0 for serial, and baud is empty when the text names no rate.
    struct Case {
        QString text;
        bool ok;
        bool tcp;
        QString hostOrPort;
        int port;
        std::optional<int> baud;
    };
    // An IPv6 address needs brackets, which are dropped from the host. A tcp port must be a whole
    // number from 1 to 65535, so 0, 70000, inf and 2222.5 are refused. A serial name may itself
    // hold colons: the path ending in :1.0-port0 is taken whole, and the same path with :4800
    // added gives a rate of 4800.
    const Case cases[] = {
        {"tcp:127.0.0.1:2222", true, true, "127.0.0.1", 2222, {}},
        {"tcp:indicator01:4001", true, true, "indicator01", 4001, {}},
        {"tcp:[::1]:2222", true, true, "::1", 2222, {}},
        {"tcp:[fe80::1%eth0]:23", true, true, "fe80::1%eth0", 23, {}},
        {"serial:ttyUSB0", true, false, "ttyUSB0", 0, {}},
        {"serial:COM3:19200", true, false, "COM3", 0, 19200},
        {"serial:/tmp/kx/ttyKX:9600", true, false, "/tmp/kx/ttyKX", 0, 9600},
        {"serial:/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
         true,
         false,
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
         0,
         {}},
        {"serial:/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0:4800", true, false,
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", 0, 4800},
        {"tcp:127.0.0.1", false, false, {}, 0, {}},
        {"tcp:host:0", false, false, {}, 0, {}},
        {"tcp:host:70000", false, false, {}, 0, {}},
        {"tcp::2222", false, false, {}, 0, {}},
        {"tcp:::1:2222", false, false, {}, 0, {}},
        {"tcp:[::1]", false, false, {}, 0, {}},
        {"tcp:[]:2222", false, false, {}, 0, {}},
        {"tcp:[::1:2222", false, false, {}, 0, {}},
        {"serial:", false, false, {}, 0, {}},
        {"serial:ttyS0:fast", false, false, {}, 0, {}},
        {"serial:ttyS0:1e300", false, false, {}, 0, {}},
        {"tcp:host:inf", false, false, {}, 0, {}},
        {"tcp:host:2222.5", false, false, {}, 0, {}},
        {"udp:host:1", false, false, {}, 0, {}},
    };
    for (const Case& c : cases) {
        QString error;
        const auto target = TCommandLine::ParseConnect(c.text, &error);
        // This has to stop the test on a mismatch, since the lines below read through the optional
        // and must not do so when it is empty.
        ASSERT_EQ(target.has_value(), c.ok) << c.text.toStdString();
        if (!c.ok) {
            // A refusal has to quote the whole target as it was typed, so the user can see which
            // argument was meant.
            EXPECT_TRUE(error.contains(c.text)) << error.toStdString();
            continue;
        }
        EXPECT_EQ(target->tcp, c.tcp);
        EXPECT_EQ(c.tcp ? target->host : target->serialPort, c.hostOrPort);
        EXPECT_EQ(target->port, c.port);
        // Two optionals are compared, so a target without a rate must leave baud empty. A default
        // filled in by the parser would fail here.
        EXPECT_EQ(target->baud, c.baud);
    }
}

TEST(CommandLine, ConfigAndConnectOptions)
{
    TCommandLine line;
    QString error;
    ASSERT_TRUE(
        line.Parse({"vKX7300", "--config", "/tmp/demo.ini", "--connect", "tcp:127.0.0.1:5000"}, &error));
    EXPECT_EQ(line.configFile, "/tmp/demo.ini");
    ASSERT_TRUE(line.connect);
    EXPECT_EQ(line.connect->port, 5000);

    // A fresh object for each command line keeps the options of the one before from showing
    // through.
    TCommandLine bare;
    ASSERT_TRUE(bare.Parse({"vKX7300"}, &error));
    EXPECT_TRUE(bare.configFile.isEmpty());
    EXPECT_FALSE(bare.connect);

    TCommandLine wrong;
    // A target that ParseConnect refuses, here one without a port, makes the whole command line
    // fail.
    EXPECT_FALSE(wrong.Parse({"vKX7300", "--connect", "tcp:nowhere"}, &error));
}

// What the status bar and the progress lines show for a target: an IPv6 address in brackets.
TEST(CommandLine, TcpTargetsDescribeTheirPeer)
{
    // The test writes no such file, so the descriptions below come from the target and not from
    // stored connection settings.
    const TdatViewer none(kxtest::tempDir() + "/none.ini");
    const struct {
        QString target;
        QString description;
    } cases[] = {
        {"tcp:[::1]:2222", "[::1]:2222"},
        {"tcp:10.0.0.5:2222", "10.0.0.5:2222"},
        {"tcp:indicator01:4001", "indicator01:4001"},
    };
    for (const auto& c : cases) {
        const auto target = TCommandLine::ParseConnect(c.target, nullptr);
        ASSERT_TRUE(target) << c.target.toStdString();
        // The description is asked for without this test connecting to anything, so the addresses
        // need not exist.
        EXPECT_EQ(BuildTransport(TCommandLine::ConnectValues(none, *target))->Description(), c.description);
    }
    // The port is not set here, so the 2222 expected below is the one a new TComSettings already
    // holds. Brackets that are already in the host name must not be doubled.
    TComSettings typed;
    typed.Tcp = true;
    typed.TcpHostname = "[::1]";
    EXPECT_EQ(BuildTransport(typed)->Description(), "[::1]:2222") << "brackets typed in the dialog";
}

// Arguments that belong to no verb are refused: otherwise they would open the window, which
// aborts without a display and leaves a script waiting with one.
TEST(CommandLine, ArgumentsOfNoVerbAreRefused)
{
    // The refused -platform row shows a single dash read as a run of one-letter options, p to m.
    // In the accepted rows, the -- after --query is that option's value and not a stray argument,
    // and --help lets a --duration pass that would otherwise need --log.
    const struct {
        QStringList arguments;
        QString error; // empty: accepted
    } cases[] = {
        {{"--passcode", "1"}, "--passcode works only with --write-settings"},
        {{"--duration", "5"}, "--duration works only with --log"},
        {{"--wait", "100"}, "--wait works only with --discover"},
        {{"--query", "IDN?", "--pdf", "x.pdf"}, "--pdf works only with --report"},
        {{"plant3.qis"}, "unexpected argument \"plant3.qis\""},
        {{"--query", "IDN?", "extra"}, "unexpected argument \"extra\""},
        {{"--"}, "unexpected argument \"--\""},
        {{"--connect", "tcp:h:1", "--", "x"}, "unexpected argument \"--\""},
        {{"--help-all"}, "Unknown option 'help-all'."},
        {{"-platform", "offscreen"}, "Unknown options: p, l, a, t, f, o, r, m."},
        {{"--query", "--"}, {}},
        {{"--discover", "192.168.1.255", "--wait", "10"}, {}},
        {{"--write-settings", "a.qis", "--passcode", "-", "--dry-run"}, {}},
        {{"--connect", "tcp:[::1]:2222", "--yes"}, {}},
        {{"--help", "--duration", "5"}, {}},
    };
    for (const auto& c : cases) {
        TCommandLine line;
        QString error;
        const bool ok = line.Parse(QStringList{"vKX7300"} + c.arguments, &error);
        // The verdict is checked first, then the exact wording, so a changed message fails even
        // when the refusal itself is right.
        EXPECT_EQ(ok, c.error.isEmpty())
            << c.arguments.join(' ').toStdString() << ": " << error.toStdString();
        if (!ok) {
            EXPECT_EQ(error, c.error) << c.arguments.join(' ').toStdString();
        }
    }
}

} // namespace
