// One search without a window: the answers of a device on loopback within the wait, as the
// table --discover prints, and the errors that end a search before it starts.
#include "DiscoverRun.h"
#include "FinderPeers.h"
#include "ViewerError.h"

#include <gtest/gtest.h>

namespace
{

const QByteArray Header =
    "IP Address\tDevice Class\tDevice\tSerial Number\tSoftware Version\tCustom Identifier\tMAC Address\t"
    "TCP Port\tHostname\n";

TEST(DiscoverDevices, CollectsTheAnswersWithinTheWaitAsOneLineEach)
{
    // One request draws two datagrams. The second cannot be parsed and still counts as a device,
    // with nothing but the sender's address in its line.
    findertest::DeviceDouble device(
        {findertest::answer("<serialnumber>A</serialnumber><customid>Silo\t3\r\nEast"
                            "</customid><tcpport>2222</tcpport>"),
         "not XML"});
    TDiscoverOptions options;
    options.Address = "127.0.0.1";
    options.Port = device.port();
    options.WaitMs = 300;
    const std::vector<TQuorvikDevice> found = DiscoverDevices(options, NetInterfaces::System());
    EXPECT_EQ(device.requests, QList<QByteArray>{"BlahBlah"});
    ASSERT_EQ(found.size(), 2u);
    // The tab and the line break inside customid each come out as one space, "Silo\t3\r\nEast" as
    // "Silo 3 East"; left as they are, they would add a column and split the line.
    EXPECT_EQ(DeviceTable(found).toStdString(), (Header + "127.0.0.1\t\t\tA\t\tSilo 3 East\t\t2222\t\n"
                                                          "127.0.0.1\t\t\t\t\t\t\t\t\n")
                                                    .toStdString());

    // A peer without answers: the search ends after the wait with an empty list and no error.
    findertest::DeviceDouble silent;
    options.Port = silent.port();
    EXPECT_TRUE(DiscoverDevices(options, NetInterfaces::System()).empty());
    EXPECT_EQ(DeviceTable({}).toStdString(), Header.toStdString());
}

TEST(DiscoverDevices, ANullAddressEndsTheSearchWithItsError)
{
    TDiscoverOptions options;
    options.Address = "0.0.0.0";
    try {
        DiscoverDevices(options, NetInterfaces::System());
        // FAIL leaves the test at once, so a search that returns normally cannot pass.
        FAIL() << "no error";
    } catch (const kx::ViewerError& e) {
        EXPECT_EQ(e.message(), "Null Remote Address");
    }
}

} // namespace
