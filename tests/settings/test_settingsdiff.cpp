// The difference of two settings records in the pages' words, and the history folder that
// keeps the backups of every unit.
#include "SettingsDiff.h"
#include "SettingsFile.h"
#include "SettingsHistory.h"
#include "SettingsRecord.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace
{

QStringList Texts(const QList<TSettingChange>& changes)
{
    QStringList texts;
    for (const TSettingChange& change : changes)
        texts << change.page + QStringLiteral(" | ") + change.Text();
    return texts;
}

// One change to a new record per row: each page's kinds of setting, as the pages show them.
TEST(SettingsDiff, EachKindOfSettingReadsAsItsPageShowsIt)
{
    const struct {
        const char* name;
        std::function<void(TdataM90&)> change;
        QStringList expected;
        char separator = '.';
    } cases[] = {
        {"list choice", [](TdataM90& r) { r.Units = 3; }, {"Build | Units: kg -> lb"}},
        {"decimal point pattern, comma",
         [](TdataM90& r) { r.DecimalPoint = 2; },
         {"Build | Decimal Point: 123456 -> 1234 , 56"},
         ','},
        {"counts with the record's decimals",
         [](TdataM90& r) { r.DecimalPoint = 0, r.FullScale1 = 123456; },
         {"Build | Full Scale 1: 4000 -> 123456"}},
        {"sync filter frequency",
         [](TdataM90& r) { r.SyncFilter = 12; },
         {"Build | Sync Filter: 50 Hz -> 12.5 Hz"}},
        {"check box", [](TdataM90& r) { r.HighResolution = true; }, {"Build | High Resolution: off -> on"}},
        {"span weight", [](TdataM90& r) { r.CalWeight = 2500; }, {"Calibration | Span Weight: 3000 -> 2500"}},
        {"option list",
         [](TdataM90& r) { r.ZeroRange = 0; },
         {"Option | Zero Range: -1% to 3% -> -20% to 20%"}},
        {"key mode", [](TdataM90& r) { r.KeyModes[2] = 0; }, {"Special | Gross/Net key: Normal -> Lock"}},
        {"remote input", [](TdataM90& r) { r.KeyFunctions[8] = 2; }, {"Special | Remote 8: None -> Tare"}},
        {"serial port list, the entry's trailing space left out",
         [](TdataM90& r) { r.SerialPorts[1].Baud = 6; },
         {"Serial | Serial 2 Baud Rate: 300 baud -> 19200 baud"}},
        {"text", [](TdataM90& r) { r.UnitName = "SCALE 1"; }, {"Serial | Unit name: \"\" -> \"SCALE 1\""}},
        {"whole number", [](TdataM90& r) { r.PrintRows = 7; }, {"Serial | Printer Rows: 0 -> 7"}},
        {"header line",
         [](TdataM90& r) { r.HeaderLines[4] = "ACME"; },
         {"Serial | Header line 5: \"\" -> \"ACME\""}},
        {"network address",
         [](TdataM90& r) { r.EthAddress = "10.0.0.7"; },
         {"Ethernet | IP Address: 0.0.0.0 -> 10.0.0.7"}},
        {"second DNS server, which no page shows",
         [](TdataM90& r) { r.EthDns2 = "10.0.0.2"; },
         {"Ethernet | DNS 2: 0.0.0.0 -> 10.0.0.2"}},
        {"port number",
         [](TdataM90& r) { r.Serial6Port = 3000; },
         {"Ethernet | Serial 6 Port: 2223 -> 3000"}},
        {"setpoint value with decimals",
         [](TdataM90& r) { r.DecimalPoint = 3, r.SetpointValues[2].Target = -1500; },
         {"Build | Decimal Point: 123456 -> 123 . 456", "Setpoint | Setpoint 3 Target: 0 -> -1.500"}},
        {"value beyond the list",
         [](TdataM90& r) { r.Setpoints[0].Type = 17; },
         {"Setpoint | Setpoint 1 Type: None -> (value 17)"}},
        {"what no write carries", [](TdataM90& r) { r.UnitSerial = "99", r.EthMac = "1:2:3:4:5:6"; }, {}},
        {"equal records", [](TdataM90&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TdataM90 before, after;
        c.change(after);
        EXPECT_EQ(Texts(CompareSettings(before, after, c.separator)), c.expected);
    }
}

// Many changes at once come in the order of the pages and, on each, of its controls.
TEST(SettingsDiff, ChangesComeInTheOrderOfThePages)
{
    TdataM90 before, after;
    after.SetpointValues[0].Inflight = 5;
    after.EthHostname = "scale-7";
    after.SerialPorts[1].Use = 3;
    after.SerialPorts[0].Parity = 2;
    after.Buzzer = 1;
    after.Motion = 0;
    after.Units = 1;
    after.CalWeight = 1;
    EXPECT_EQ(
        Texts(CompareSettings(before, after, '.')),
        (QStringList{"Calibration | Span Weight: 3000 -> 1", "Build | Units: kg -> g",
                     "Option | Motion: 0.5 div in 1 second -> None", "Special | Buzzer Enable: Off -> On",
                     "Serial | Serial 1 Parity: No parity -> Even parity",
                     "Serial | Serial 2 Use: Port Off -> Print", "Ethernet | Hostname: \"\" -> \"scale-7\"",
                     "Setpoint | Setpoint 1 Inflight: 0 -> 5"}));
}

// A file changes only what it carries: a file of one line compared with a unit names one setting.
TEST(SettingsDiff, AFileChangesOnlyWhatItCarries)
{
    TdataM90 unit;
    unit.UnitName = "LINE 4";
    unit.Buzzer = 1;
    const TdataM90 written = WithFileLines(unit, {"ENU3", "not a setting"});
    EXPECT_EQ(Texts(CompareSettings(unit, written, '.')), QStringList{"Build | Units: kg -> lb"});
    EXPECT_EQ(written.UnitName, "LINE 4");
}

class History : public ::testing::Test
{
protected:
    QString root = kxtest::tempDir() + "/history";
    TSettingsHistory history{root};
    const QDateTime at{QDate(2026, 12, 30), QTime(15, 20, 5)};
};

// Backups are named by their time, sort by it, and a second one in the same second takes
// the next name instead of overwriting the first.
TEST_F(History, BackupsAreNamedAndListedByTime)
{
    TdataM90 held;
    held.UnitSerial = "1234567";
    held.Units = 3;
    const QString first = history.SaveSettings(held, at);
    EXPECT_EQ(first, root + "/1234567/2026-12-30T15-20-05.qis");
    const QString second = history.SaveSettings(held, at);
    EXPECT_EQ(second, root + "/1234567/2026-12-30T15-20-05-2.qis");
    const QString earlier =
        history.NewBackup("1234567", TSettingsHistory::TKind::Calibration, at.addDays(-1));
    held.UnitSerial = "77";
    history.SaveSettings(held, at);

    TdataM90 back;
    back.ApplyLines(SettingsFile::Read(first));
    EXPECT_EQ(back.Units, 3);

    const QList<TSettingsHistory::TBackup> backups = history.Backups("1234567");
    ASSERT_EQ(backups.size(), 3);
    EXPECT_EQ(backups[0].path, earlier);
    EXPECT_EQ(backups[0].kind, TSettingsHistory::TKind::Calibration);
    EXPECT_EQ(backups[1].path, first);
    EXPECT_EQ(backups[2].path, second);
    EXPECT_EQ(backups[2].when, at);

    const QList<TSettingsHistory::TUnit> units = history.Units();
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].serial, "1234567");
    EXPECT_EQ(units[0].backups, 3);
    EXPECT_EQ(units[0].latest, at);
    EXPECT_EQ(units[1].serial, "77");
}

// A serial number comes from the indicator: it never leads out of the history folder.
TEST_F(History, ASerialNumberCannotLeadOutOfTheFolder)
{
    EXPECT_EQ(TSettingsHistory::FolderName("../../etc"), "______etc");
    EXPECT_EQ(TSettingsHistory::FolderName("A-1_b"), "A-1_b");
    EXPECT_EQ(TSettingsHistory::FolderName("  "), "unknown");
    TdataM90 held;
    held.UnitSerial = "../x";
    EXPECT_TRUE(history.SaveSettings(held, at).startsWith(root + "/___x/"));
}

// A folder that cannot be made (a file is in its way) is an error naming it; no file is left.
TEST_F(History, AFolderThatCannotBeMadeIsAnError)
{
    ASSERT_TRUE(QDir().mkpath(root));
    QFile blocker(root + "/1234567");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TdataM90 held;
    held.UnitSerial = "1234567";
    try {
        history.SaveSettings(held, at);
        FAIL() << "saved";
    } catch (const kx::ViewerError& e) {
        EXPECT_TRUE(e.message().contains(root + "/1234567")) << e.message().toStdString();
    }
}

} // namespace
