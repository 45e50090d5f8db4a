// The command line: the connection targets that --connect accepts and refuses.
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandLine, ConnectTargets)
{
    struct Case {
        QString text;
        bool ok;
        bool tcp;
        QString hostOrPort;
        int port;
        std::optional<int> baud;
    };
    const Case cases[] = {
        {"tcp:127.0.0.1:2222", true, true, "127.0.0.1", 2222, {}},
        {"tcp:indicator01:4001", true, true, "indicator01", 4001, {}},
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
        {"serial:", false, false, {}, 0, {}},
        {"serial:ttyS0:fast", false, false, {}, 0, {}},
        {"udp:host:1", false, false, {}, 0, {}},
    };
    for (const Case& c : cases) {
        QString error;
        const auto target = TCommandLine::ParseConnect(c.text, &error);
        ASSERT_EQ(target.has_value(), c.ok) << c.text.toStdString();
        if (!c.ok) {
            EXPECT_TRUE(error.contains(c.text)) << error.toStdString();
            continue;
        }
        EXPECT_EQ(target->tcp, c.tcp);
        EXPECT_EQ(c.tcp ? target->host : target->serialPort, c.hostOrPort);
        EXPECT_EQ(target->port, c.port);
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

    TCommandLine bare;
    ASSERT_TRUE(bare.Parse({"vKX7300"}, &error));
    EXPECT_TRUE(bare.configFile.isEmpty());
    EXPECT_FALSE(bare.connect);

    TCommandLine wrong;
    EXPECT_FALSE(wrong.Parse({"vKX7300", "--connect", "tcp:nowhere"}, &error));
}

} // namespace
