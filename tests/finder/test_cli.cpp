// vKX7300 --discover run as a program, without a display: the table on standard output, the
// requests on standard error, exit 0 also when nobody answers, 2 for arguments it cannot use.
#include "FinderPeers.h"
#include "ViewerProcess.h"

#include <gtest/gtest.h>

namespace
{

kxtest::ViewerRun Discover(const QStringList& args)
{
    return kxtest::runViewer(QStringList{"--discover"} + args);
}

const QString Header = "IP Address\tDevice Class\tDevice\tSerial Number\tSoftware Version\t"
                       "Custom Identifier\tMAC Address\tTCP Port\tHostname\n";

TEST(DiscoverCommand, PrintsEveryAnswerUnderTheColumnTitles)
{
    findertest::DeviceDouble device({findertest::answer("<name>KX7300</name><tcpport>2222</tcpport>")});
    const QString port = QString::number(device.port());
    const kxtest::ViewerRun found = Discover({"127.0.0.1", "--discover-port", port, "--wait", "500"});
    EXPECT_EQ(found.code, 0) << qPrintable(found.err);
    EXPECT_EQ(found.out, Header + "127.0.0.1\t\tKX7300\t\t\t\t\t2222\t\n");
    EXPECT_TRUE(found.err.contains("Asking 127.0.0.1 from 127.0.0.1")) << qPrintable(found.err);

    // --json: one object per answer, as the answer names its fields; piped into --targets, a
    // run across them reaches the device's TCP port.
    const kxtest::ViewerRun json =
        Discover({"127.0.0.1", "--discover-port", port, "--wait", "500", "--json"});
    EXPECT_EQ(json.code, 0) << qPrintable(json.err);
    EXPECT_EQ(json.out,
              "{\"class\":\"\",\"customid\":\"\",\"hostname\":\"\",\"ip\":\"127.0.0.1\",\"macaddress\":\"\","
              "\"name\":\"KX7300\",\"serialnumber\":\"\",\"tcpport\":\"2222\",\"version\":\"\"}\n");

    findertest::DeviceDouble silent;
    const kxtest::ViewerRun none =
        Discover({"127.0.0.1", "--discover-port", QString::number(silent.port()), "--wait", "100"});
    EXPECT_EQ(none.code, 0) << qPrintable(none.err);
    EXPECT_EQ(none.out, Header);
}

TEST(DiscoverCommand, ArgumentsItCannotUseAndAddressesThatCannotBeAsked)
{
    const struct {
        QStringList args;
        int code;
        QString error;
    } cases[] = {
        {{"127.0.0.1", "127.0.0.2"}, 2, "one ADDRESS at most"},
        {{"--wait", "soon"}, 2, "--wait: expected a whole number"},
        {{"--discover-port", "0"}, 2, "--discover-port: expected a whole number from 1 to 65535"},
        {{"0.0.0.0"}, 1, "Null Remote Address"},
    };
    for (const auto& c : cases) {
        const kxtest::ViewerRun r = Discover(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.error)) << qPrintable(r.err);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    }
}

} // namespace
