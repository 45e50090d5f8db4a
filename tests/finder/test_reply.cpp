// Reading an answer into a device, and the interface list the finder offers: which
// interfaces are listed, their broadcast addresses, and the local address for a target.
#include "DeviceDiscovery.h"
#include "NetInterfaces.h"
#include "QuorvikDevice.h"

#include <gtest/gtest.h>

namespace
{

using Fields = std::array<QByteArray, TQuorvikDevice::ColumnCount>;

// The address is passed beside the text and lands in column 0, so it is there even when the text
// cannot be read.
Fields Parse(const QByteArray& text)
{
    TQuorvikDevice device;
    device.ParseReply(text, "10.1.1.7");
    return device.Fields();
}

const QByteArray Full = "<?xml version=\"1.0\"?><quorvik><device><class>Weighing Indicator</class>"
                        "<name>KX7300</name><serialnumber>1234567</serialnumber><version>R60u</version>"
                        "<customid>Silo 3</customid><macaddress>00:1B:7A:00:12:34</macaddress>"
                        "<tcpport>2222</tcpport><hostname>kx7300</hostname></device></quorvik>";

TEST(ParseReply, FillsTheColumnsFromTheElementsBelowQuorvikDevice)
{
    struct Case {
        const char* name;
        QByteArray text;
        Fields expected;
    };
    // The columns not named here are empty by aggregate initialisation, as are those after the
    // last value in the shorter lists below.
    const Fields onlyAddress{"10.1.1.7"};
    // Reading is all or nothing: an error anywhere discards what came before it, so "a second
    // root" loses the name A although its element was complete. Within a good text each element
    // overwrites only its own column: in "any depth" the second device replaces the name, while
    // tcpport 1 stays from the first.
    const Case cases[] = {
        {"every element",
         Full,
         {"10.1.1.7", "Weighing Indicator", "KX7300", "1234567", "R60u", "Silo 3", "00:1B:7A:00:12:34",
          "2222", "kx7300"}},
        {"no quorvik ancestor", "<devices><device><name>KX7300</name></device></devices>", onlyAddress},
        {"not well-formed", "<quorvik><device><name>KX7300</name><tcpport>2222</device></quorvik>",
         onlyAddress},
        {"cut short", Full.left(Full.size() - 5), onlyAddress},
        {"a second root", "<quorvik><device><name>A</name></device></quorvik><x/>", onlyAddress},
        {"text beside the root", "<quorvik><device><name>A</name></device></quorvik>junk", onlyAddress},
        {"not XML at all", "BlahBlah", onlyAddress},
        {"empty", "", onlyAddress},
        {"names are exact, unknown ones ignored",
         "<quorvik><device><Name>X</Name><NAME>Y</NAME><model>Z</model><name>KX</name></device></quorvik>",
         {"10.1.1.7", "", "KX"}},
        {"any depth, later elements win across devices",
         "<site><quorvik><group><device><name>First</name><tcpport>1</tcpport></device></group>"
         "<device><info><name>Second</name></info></device></quorvik></site>",
         {"10.1.1.7", "", "Second", "", "", "", "", "1"}},
        {"the text of all descendants, entities and Latin-1 bytes",
         "<quorvik><device><customid>Silo <b>3</b> &amp; 4 \xe9</customid></device></quorvik>",
         {"10.1.1.7", "", "", "", "", "Silo 3 & 4 \xe9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.expected) << c.name;
}

// The first octet goes into the highest byte: Ip(10, 5, 3, 9) is 0x0A050309. Each part is cast
// before the shift, because 192 << 24 does not fit a signed int.
constexpr quint32 Ip(int a, int b, int c, int d)
{
    return quint32(a) << 24 | quint32(b) << 16 | quint32(c) << 8 | quint32(d);
}

// Each entry holds the address, the mask, whether the interface is up and whether it is loopback.
const std::vector<TNetInterfaceEntry> Machine{
    {Ip(127, 0, 0, 1), Ip(255, 0, 0, 0), true, true},         // loopback
    {Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), true, false}, // 24-bit mask
    {Ip(10, 5, 3, 9), Ip(255, 255, 0, 0), true, false},       // 16-bit mask
    {Ip(172, 16, 0, 4), Ip(255, 255, 255, 0), false, false},  // down
};

TEST(NetInterfaces, ListsInterfacesThatAreUpWithTheirBroadcastAddress)
{
    EXPECT_EQ(NetInterfaces::Items(Machine),
              (QList<QByteArray>{"192.168.1.20 / 192.168.1.255", "10.5.3.9 / 10.5.255.255"}));
}

TEST(NetInterfaces, TheLocalAddressIsThatOfTheInterfaceOnTheTargetsNetwork)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"192.168.1.255", "192.168.1.20"},
        {"192.168.1.77", "192.168.1.20"},
        {"10.5.200.1", "10.5.3.9"},
        {"127.0.0.1", "127.0.0.1"}, // loopback counts here
        {"172.16.0.9", "0.0.0.0"},  // only on an interface that is down
        {"8.8.8.8", "0.0.0.0"},
        {"indicator01", "0.0.0.0"}, // a name is all ones
    };
    for (const auto& [target, local] : cases)
        EXPECT_EQ(NetInterfaces::LocalAddressFor(target, Machine), local) << target.constData();
    const std::vector<TNetInterfaceEntry> allOnes{{Ip(255, 255, 255, 1), Ip(255, 255, 255, 0), true, false}};
    EXPECT_EQ(NetInterfaces::LocalAddressFor("indicator01", allOnes), "255.255.255.1");
}

TEST(DeviceDiscovery, AListedItemNamesBothAddressesAndATypedOneOnlyTheRemote)
{
    const struct {
        QByteArray text, local, remote;
    } cases[] = {
        {"192.168.1.20 / 192.168.1.255", "192.168.1.20", "192.168.1.255"},
        {"192.168.1.99", "192.168.1.20", "192.168.1.99"},
        {"10.9.9.9", "0.0.0.0", "10.9.9.9"},
        {"kx7300.plant", "0.0.0.0", "kx7300.plant"},
    };
    for (const auto& c : cases) {
        const TDeviceDiscovery::TTarget t = TDeviceDiscovery::TargetFor(c.text, Machine);
        EXPECT_EQ(t.Local, c.local) << c.text.constData();
        EXPECT_EQ(t.Remote, c.remote) << c.text.constData();
    }
}

} // namespace
