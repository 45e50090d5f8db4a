// A unit's identity in the settings: which settings carry it, how a file names the unit it was
// read from, and how a read-back names what the indicator does not hold.
#include "SettingsIdentity.h"
#include "SettingsReadBack.h"
#include "SettingsRecord.h"

#include <gtest/gtest.h>

namespace
{

TdataM90 Unit(const QByteArray& name, int address, const QByteArray& ip)
{
    TdataM90 r;
    r.UnitName = name;
    r.UnitSerial = "SN-" + name;
    r.NetworkAddress = address;
    r.EthDhcp = 0;
    r.EthAddress = ip;
    r.EthMask = "255.255.0.0";
    r.EthGateway = "10.1.0.254";
    r.EthHostname = name.toLower();
    r.EthMac = "00:1B:7A:00:00:" + QByteArray::number(address);
    return r;
}

TEST(SettingsIdentity, KeepTakesTheIdentityAndNothingElse)
{
    TdataM90 file = Unit("LINE1", 1, "10.1.0.1");
    file.EthDhcp = 1;
    file.EthDns1 = "10.0.0.53";
    file.Buzzer = 1;
    file.HeaderLines[0] = "PLANT 3";
    const TdataM90 unit = Unit("LINE2", 2, "10.1.0.2");
    ASSERT_TRUE(SettingsIdentity::Differs(file, unit));

    TdataM90 written = file;
    SettingsIdentity::Keep(written, unit);
    EXPECT_FALSE(SettingsIdentity::Differs(written, unit));
    EXPECT_EQ(written.UnitName, "LINE2");
    EXPECT_EQ(written.NetworkAddress, 2);
    EXPECT_EQ(written.EthDhcp, 0);
    EXPECT_EQ(written.EthAddress, "10.1.0.2");
    EXPECT_EQ(written.EthHostname, "line2");
    EXPECT_EQ(written.EthMac, unit.EthMac);
    // The site's settings come from the file.
    EXPECT_EQ(written.EthDns1, "10.0.0.53");
    EXPECT_EQ(written.Buzzer, 1);
    EXPECT_EQ(written.HeaderLines[0], "PLANT 3");
    // A change of the DNS server alone is no change of identity.
    TdataM90 dns = unit;
    dns.EthDns1 = "10.0.0.53";
    EXPECT_FALSE(SettingsIdentity::Differs(dns, unit));
}

TEST(SettingsIdentity, AFileNamesTheSerialNumberItWasReadFrom)
{
    const QList<QByteArray> lines = SettingsIdentity::FileLines(Unit("LINE1", 1, "10.1.0.1"));
    ASSERT_EQ(lines.size(), 52);
    EXPECT_EQ(lines.last(), "#IndicatorSerialNo=SN-LINE1");
    EXPECT_EQ(SettingsIdentity::FileSerial(lines), QByteArray("SN-LINE1"));
    // A reader of settings skips the line.
    TdataM90 opened;
    EXPECT_EQ(opened.ApplyLines({lines.last()}), 0);
    // A record that knows no serial number saves none.
    EXPECT_EQ(SettingsIdentity::FileLines(TdataM90()).size(), 51);
    EXPECT_FALSE(SettingsIdentity::FileSerial(TdataM90().GetCommands()));

    EXPECT_FALSE(SettingsIdentity::FromAnotherUnit(QByteArray("SN-LINE1"), "SN-LINE1"));
    EXPECT_TRUE(SettingsIdentity::FromAnotherUnit(QByteArray("SN-LINE1"), "SN-LINE2"));
    EXPECT_TRUE(SettingsIdentity::FromAnotherUnit(std::nullopt, "SN-LINE2"));   // the file does not say
    EXPECT_TRUE(SettingsIdentity::FromAnotherUnit(QByteArray("SN-LINE1"), "")); // nor the unit
}

TEST(SettingsReadBack, EverySettingThatDiffersIsNamedOnce)
{
    TdataM90 written;
    written.Buzzer = 1;
    written.AutoFormat = "AF"; // written twice, named once
    written.Units = 3;
    TdataM90 held = written;
    EXPECT_TRUE(TSettingsReadBack::Compare(written, held).isEmpty());
    held.Buzzer = 0;
    held.AutoFormat.clear();
    const QList<TSettingsReadBack::TDifference> differences = TSettingsReadBack::Compare(written, held);
    ASSERT_EQ(differences.size(), 2);
    EXPECT_EQ(differences[0].Text(),
              "Serial: Custom Auto Format: written AFT\"AF\", the indicator holds AFT\"\"");
    EXPECT_EQ(differences[1].Text(), "Special: Buzzer Enable: written BUZ1, the indicator holds BUZ0");
    EXPECT_EQ(
        TSettingsReadBack::Summary(differences),
        "the indicator does not hold what was written: Serial: Custom Auto Format; Special: Buzzer Enable");
}

} // namespace
