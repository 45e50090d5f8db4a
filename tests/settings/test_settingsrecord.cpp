// The settings record's command codec: the written lines, the queries, reading lines back
// into a record, and the round trip between two records.
#include "Printers.h"
#include "SettingNames.h"
#include "SettingsRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Lines = QList<QByteArray>;

// Gives one line for each number from first to last, both included, with every %d replaced by it.
// A pattern without %d gives the same line each time, which the query test uses for the BDX and
// LIV prefixes.
Lines Repeat(const char* pattern, int first, int last)
{
    Lines lines;
    for (int n = first; n <= last; ++n)
        lines.append(QByteArray(pattern).replace("%d", QByteArray::number(n)));
    return lines;
}

// The whole list is compared, so the order of the commands counts as well as their text. Many
// choices are written one higher than the record holds them: the default Units of 1 goes out as
// ENU2.
TEST(SettingsCodec, NewRecordWritesItsDefaultsInOrder)
{
    Lines expected{"IDN\"\"", "ADR0",  "IAD1,4000,0,1,0,0", "IAD2,6000,0,2,0,0", "CWT3000", "WMD1,0", "ENU2",
                   "ICR50",   "ASF0,0"};
    expected += Repeat("LBT%d,1", 0, 4);
    expected += Lines{"MTD1", "PFT\"\"", "AFT\"\""};
    expected += Repeat("PST%d,\"\"", 1, 6);
    expected += Lines{"PRS,1,1,0,0,1", "AFT\"\"", "ZST0,0,4,0"};
    expected += Repeat("RBT%d,0", 0, 8);
    expected += Lines{"BUZ0", "ETH1,\"0.0.0.0\",\"255.255.255.255\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0\","
                              "\"0.0.0.0.0.0\",\"\""};
    expected += Repeat("BDX%d,0,1,0,7,1,0,0,0", 1, 4);
    expected += Lines{"BDX5,,,,,,,,,2222", "BDX6,,,,,,,,,2223"};
    expected += Repeat("LIV%d,0,1,1,0,0,0,1,0,0", 1, 8);
    // Checks the expected list itself before it is used: 9 + 5 + 3 + 6 + 3 + 9 + 2 + 4 + 2 + 8
    // lines.
    ASSERT_EQ(expected.size(), 51);

    const TdataM90 record;
    EXPECT_EQ(record.GetCommands(), expected);

    // The values no command carries.
    EXPECT_EQ(record.ProtectedPort(), 0);
    EXPECT_EQ(record.DirectZero, 0);
    EXPECT_EQ(record.DirectSpan, 20000);
    EXPECT_TRUE(record.UnitSerial.isEmpty() && record.UnitVersion.isEmpty());
    EXPECT_EQ(record.LinPercent, (std::array<qint32, 5>{}));
    EXPECT_EQ(record.LinWeight, (std::array<qint32, 5>{}));

    // The overload that fills a caller's list must replace what is in it, not append to it.
    Lines cleared{"stale"};
    record.GetCommands(cleared);
    EXPECT_EQ(cleared, expected);
}

// Queries and prefixes are parallel lists: the prefix at an index is what goes before the reply to
// the query at that index. The full set starts with the build set, so the build queries keep their
// positions in it.
TEST(SettingsCodec, QueriesOfTheBuildAndTheFullSet)
{
    const Lines buildQueries = Lines{"IDN?", "ADR?", "IAD?1", "IAD?2", "WMD?", "ENU?", "ICR?"} +
                               Repeat("LBT?%d", 0, 4) +
                               Lines{"MTD?", "ZST?", "CWT?", "LDW?1", "LWT?1", "WFP?"};
    // LBT prefixes hold the number of the item because the reply brings only the value. IAD has
    // the bare mnemonic twice, since its reply begins with the range number itself.
    const Lines buildPrefixes = Lines{"IDN", "ADR", "IAD", "IAD", "WMD", "ENU", "ICR"} +
                                Repeat("LBT%d,", 0, 4) + Lines{"MTD", "ZST", "CWT", "LDW", "LWT", "WFP"};
    const Lines fullQueries = buildQueries + Lines{"ASF?", "ETH?", "BUZ?"} + Repeat("BDX?%d", 1, 6) +
                              Lines{"PFT?"} + Repeat("PST?%d", 1, 6) + Lines{"PRS?", "AFT?"} +
                              Repeat("RBT?%d", 0, 8) + Repeat("LIC?%d", 1, 5) + Repeat("LIV?%d", 1, 8);
    // PST, RBT and LIC take their number from the prefix, BDX and LIV from the reply. A wrong
    // choice here would double the number or lose it when prefix and reply are joined.
    const Lines fullPrefixes = buildPrefixes + Lines{"ASF", "ETH", "BUZ"} + Repeat("BDX", 1, 6) +
                               Lines{"PFT"} + Repeat("PST%d,", 1, 6) + Lines{"PRS", "AFT"} +
                               Repeat("RBT%d,", 0, 8) + Repeat("LIC%d,", 1, 5) + Repeat("LIV", 1, 8);

    Lines queries{"stale"}, prefixes{"stale"};
    TdataM90::GetQueries(false, queries, prefixes);
    EXPECT_EQ(queries.size(), 18);
    EXPECT_EQ(queries, buildQueries);
    EXPECT_EQ(prefixes, buildPrefixes);

    // The lists still hold the 18 build entries, so a size of 58 also shows that they are cleared
    // first.
    TdataM90::GetQueries(true, queries, prefixes);
    EXPECT_EQ(queries.size(), 58);
    EXPECT_EQ(queries, fullQueries);
    EXPECT_EQ(prefixes, fullPrefixes);
}

// Each case applies lines to the same prepared record and names every field that must
// change; the whole record is compared, so a field changed by mistake shows too.
struct ApplyCase {
    const char* name;
    Lines lines;
    // Makes the expected changes on a copy of the prepared record; null means that the lines must
    // change nothing.
    std::function<void(TdataM90&)> change;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const ApplyCase& c, std::ostream* os)
{
    *os << c.name;
}

// The three fields differ from their defaults, so a line that wrongly resets one is seen.
// IAD1,4000,2,3, for example, lacks the last two fields and must leave the limit at 77.
TdataM90 PreparedRecord()
{
    TdataM90 record;
    record.HighResolution = true;
    record.AddTareLimit = 77;
    record.UnitName = "OLD";
    return record;
}

class ApplyLinesTest : public ::testing::TestWithParam<ApplyCase>
{
};

// The command lists are compared first because their difference is easy to read. The comparison of
// the records then covers what no command carries, such as the serial number and the linearisation
// points.
TEST_P(ApplyLinesTest, TakesExactlyTheAcceptableFields)
{
    const ApplyCase& c = GetParam();
    TdataM90 expected = PreparedRecord();
    // Calling an empty std::function would throw, so the cases with null skip the call.
    if (c.change)
        c.change(expected);
    TdataM90 record = PreparedRecord();
    record.ApplyLines(c.lines);
    EXPECT_EQ(record.GetCommands(), expected.GetCommands());
    EXPECT_TRUE(record == expected);
}

// Numbers in a line count from 1 where the record often counts from 0: WMD3 sets WeighMode to 2
// and BDX2 fills SerialPorts[1]. Each field is judged alone, so WMD7,1 leaves the mode as it is
// but still takes the 1 behind it. A line whose own number is out of range, such as IAD3 or PST7,
// changes nothing.
const ApplyCase kApplyCases[] = {
    {"WeighModeWithOffset", {"WMD3,1"}, [](TdataM90& r) { r.WeighMode = 2, r.OperatingMode = 1; }},
    {"WeighModeOutOfRange", {"WMD7,1"}, [](TdataM90& r) { r.OperatingMode = 1; }},
    {"Range2TakesOnlyItsOwnFields",
     {"IAD2,8000,3,5,1,100"},
     [](TdataM90& r) { r.FullScale2 = 8000, r.Resolution2 = 4; }},
    {"Range1MissingFields",
     {"IAD1,4000,2,3"},
     [](TdataM90& r) { r.FullScale1 = 4000, r.DecimalPoint = 2, r.Resolution1 = 2; }},
    {"Range1HighResolutionOff",
     {"IAD1,5000,1,7,0,900"},
     [](TdataM90& r) {
         // Resolution 7 is stored as 6, while the decimal point is stored as sent. The 0 in the
         // fifth place switches off the high resolution that the prepared record has on; the next
         // case shows that a 2 there does not.
         r.FullScale1 = 5000, r.DecimalPoint = 1, r.Resolution1 = 6, r.HighResolution = false;
         r.AddTareLimit = 900;
     }},
    {"HighResolutionOtherValueKeepsIt", {"IAD1,,,,2"}, nullptr},
    {"RangeOutsideOneToTwo", {"IAD3,1,1,1,1,1", "IAD0,1,1,1,1,1"}, nullptr},
    {"SerialPort",
     {"BDX2,3,6,0,8,1,0,1,1"},
     [](TdataM90& r) { r.SerialPorts[1] = {3, 5, 0, 1, 0, 0, 1, 1}; }},
    {"SerialPortBaudOutOfRange",
     {"BDX2,3,11,0,8,1,0,1,1"},
     [](TdataM90& r) { r.SerialPorts[1] = {3, 0, 0, 1, 0, 0, 1, 1}; }},
    {"NetworkChannels",
     {"BDX5,,,,,,,,,4000", "BDX6,,,,,,,,,4001"},
     [](TdataM90& r) { r.Serial5Port = 4000, r.Serial6Port = 4001; }},
    {"PortOutsideOneToSix", {"BDX7,1", "BDX0,1,1,0,7,1,0,0,0"}, nullptr},
    {"HeaderLineKeepsQuotedComma", {"PST3,\"ABC,DEF\""}, [](TdataM90& r) { r.HeaderLines[2] = "ABC,DEF"; }},
    {"HeaderLineOutsideOneToSix", {"PST7,\"X\"", "PST0,\"X\""}, nullptr},
    {"LinearisationNeedsBothFields", {"LIC2,50", "LIC3,151,1000", "LIC6,1,1"}, nullptr},
    {"LinearisationPoint",
     {"LIC2,-50,-1200"},
     [](TdataM90& r) { r.LinPercent[1] = -50, r.LinWeight[1] = -1200; }},
    {"Setpoint",
     {"LIV3,7,2,1,-500,10,20,2,1,3"},
     [](TdataM90& r) {
         // The line's fields are 7, 2, 1, -500, 10, 20, 2, 1, 3. The second, third and seventh are
         // stored one lower; the first, eighth and ninth as sent.
         r.Setpoints[2] = {7, 1, 0, 1, 1, 3};
         // The three weights sit in the middle of the line, and the first of them, -500, is stored
         // last.
         r.SetpointValues[2] = {10, 20, -500};
     }},
    // The pages offer alarm 4 and the indicator takes it: it reads back as it was written.
    {"SetpointAlarmFour",
     {"LIV8,0,1,1,0,0,0,1,0,4", "LIV7,0,1,1,0,0,0,1,0,5"},
     [](TdataM90& r) { r.Setpoints[7].Alarm = 4; }}, // every other field equals the defaults
    {"SetpointOutsideOneToEight", {"LIV9,7,2,1,1,1,1,2,1,1"}, nullptr},
    {"KeyMode", {"LBT2,0", "LBT5,0"}, [](TdataM90& r) { r.KeyModes[2] = 0; }},
    {"KeyFunction", {"RBT8,21", "RBT9,1", "RBT0,22"}, [](TdataM90& r) { r.KeyFunctions[8] = 21; }},
    {"Identity",
     {"IDN\"Silo 4\",\"A12345\",\"1.02\""},
     [](TdataM90& r) { r.UnitName = "Silo 4", r.UnitSerial = "A12345", r.UnitVersion = "1.02"; }},
    {"IdentityNameTooLong",
     {"IDN\"ABCDEFGHIJK\",\"\",\"1234567\""},
     nullptr}, // serial too short, version too long
    {"Ethernet",
     {"ETH0,\"10.0.0.5\",\"255.255.0.0\",\"10.0.0.1\",\"8.8.8.8\",\"8.8.4.4\",\"00:11:22:33:44:55\",\"scale-"
      "7\""},
     [](TdataM90& r) {
         // The DHCP field is stored as sent, without the shift by one of the choice lists.
         r.EthDhcp = 0, r.EthAddress = "10.0.0.5", r.EthMask = "255.255.0.0", r.EthGateway = "10.0.0.1";
         r.EthDns1 = "8.8.8.8", r.EthDns2 = "8.8.4.4", r.EthMac = "00:11:22:33:44:55",
         r.EthHostname = "scale-7";
     }},
    {"EthernetShortAddress", {"ETH2,\"1.2.3\""}, nullptr},
    // Texts are kept as read, with the characters only a write cannot carry.
    {"TextKeptAsRead",
     {QByteArray("ETH1,\"10.0.\x01"
                 "0.5\"",
                 16),
      QByteArray("IDN\"x;y\x7f\"")},
     [](TdataM90& r) {
         // The literal is split after \x01 because a hex escape takes in every hex digit that
         // follows, so the 0 of 0.5 would become part of it.
         r.EthDhcp = 1,
         r.EthAddress = "10.0.\x01"
                        "0.5",
         r.UnitName = "x;y\x7f";
     }},
    {"PrintSettings",
     {"PRS,2,3,12,4,2"},
     [](TdataM90& r) {
         // The line has a comma right after the mnemonic, so its values start one field later.
         // Mode, type and source are stored one lower, 2, 3 and 2 becoming 1, 2 and 1; columns and
         // rows are stored as sent.
         r.PrintMode = 1, r.AutoType = 2, r.PrintColumns = 12, r.PrintRows = 4, r.AutoSource = 1;
     }},
    {"ZeroSettings",
     {"ZST1,5,1,250"},
     [](TdataM90& r) { r.AutoZero = 1, r.ZeroTracking = 5, r.ZeroRange = 0, r.ZeroBand = 250; }},
    {"DirectSignals", {"LDW-1500", "LWT32001"}, [](TdataM90& r) { r.DirectZero = -1500; }},
    {"ProtectedPortFromReply", {"WFP3"}, [](TdataM90& r) { r.SetProtectedPort(2); }},
    {"ProtectedPortCapped", {"WFP9999"}, [](TdataM90& r) { r.SetProtectedPort(6); }},
    {"ProtectedPortZeroNotAccepted", {"WFP0", "WFP10000"}, nullptr},
    {"SyncFilterOutOfRange", {"ICR9", "ICR101", "ICR12"}, [](TdataM90& r) { r.SyncFilter = 12; }},
    {"FormatsWithinLength",
     {"PFT\"" + QByteArray(100, 'p') + "\"", "AFT\"" + QByteArray(21, 'a') + "\""},
     [](TdataM90& r) { r.PrintFormat = QByteArray(100, 'p'); }},
    {"OtherMnemonicsAndShortLines", {"wmd3,1", "WM", "", "XYZ1", "BUZ", "ENUX"}, nullptr},
    {"LaterLineWins", {"ENU1", "ENU4"}, [](TdataM90& r) { r.Units = 4; }},
};

// GoogleTest builds the test names from these, so each case name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ApplyLinesTest, ::testing::ValuesIn(kApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsCodec, BuildGroupNeedsExactMnemonicAtLineStart)
{
    EXPECT_FALSE(TdataM90::HasBuildCommands({}));
    // ADR1 and BUZ1 are commands outside the group, enu3 has the wrong case, and XENU3 has the
    // mnemonic but not at its start.
    EXPECT_FALSE(TdataM90::HasBuildCommands({"ADR1", "BUZ1", "enu3", "XENU3"}));
    // Each build command stands second in the list, so a check that looks only at the first line
    // would fail.
    for (const char* line :
         {"CWT100", "ENU3", "IAD1,1,1,1,1,1", "ICR60", "LBT0,1", "MTD2", "WMD2,0", "ZST1,0,1,0"})
        EXPECT_TRUE(TdataM90::HasBuildCommands({"BUZ1", line})) << line;
}

TEST(SettingsCodec, AddressTextHelpers)
{
    EXPECT_EQ(TdataM90::SplitField("10.1.2.3", 2, '.'), "2");
    // A negative index counts from the end: -4 of four fields is the first.
    EXPECT_EQ(TdataM90::SplitField("10.1.2.3", -4, '.'), "10");
    EXPECT_EQ(TdataM90::SplitField("10.1", 3, '.'), "");
    EXPECT_EQ(TdataM90::SplitField("", 0, '.'), "");
    // Two separators side by side enclose an empty field that keeps its own index, so ff is field
    // 3.
    EXPECT_EQ(TdataM90::SplitField("00:1a::ff", 2, ':'), "");
    EXPECT_EQ(TdataM90::SplitField("00:1a::ff", 3, ':'), "ff");

    // Characters other than digits are dropped from each part, so 2a5 becomes 25.
    EXPECT_EQ(TdataM90::JoinAddress({"10", "0", "2a5", "7"}), "10.0.25.7");
    // A part left without digits makes the whole address empty, rather than one with a gap.
    EXPECT_EQ(TdataM90::JoinAddress({"10", "", "1", "7"}), "");
    EXPECT_EQ(TdataM90::JoinAddress({"10", "x", "1", "7"}), "");
    EXPECT_EQ(TdataM90::KeepDigits(" 1-9.x0"), "190");
}

TEST(SettingsRecord, ProtectedPortIsCappedAtSix)
{
    TdataM90 record;
    record.SetProtectedPort(4);
    EXPECT_EQ(record.ProtectedPort(), 4);
    // A reply of WFP9999 is stored one lower, so 9998 is the largest value that reading a line
    // passes here.
    record.SetProtectedPort(9998);
    EXPECT_EQ(record.ProtectedPort(), 6);
}

// The replies of a read behind their prefixes, as an indicator with the defaults answers.
QList<QByteArray> GoodReplies()
{
    QList<QByteArray> queries, prefixes;
    TdataM90::GetQueries(true, queries, prefixes);
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        const QByteArray q = queries[i];
        // The number behind the question mark, 1 for IAD?1, or empty for a query such as IDN? that
        // has none.
        const QByteArray n = q.mid(q.indexOf('?') + 1);
        // Serves the queries that expect a single number. 1 lies in range for each of them,
        // including WFP, which does not accept 0.
        QByteArray reply = "1";
        if (q == "IDN?")
            reply = "\"KX7300\",\"1234567\",\"R60u\"";
        else if (q.startsWith("IAD"))
            reply = n + ",4000,0,1,0,0";
        else if (q == "WMD?" || q == "ASF?")
            reply = "1,0";
        else if (q == "ICR?")
            reply = "50";
        else if (q == "ZST?")
            reply = "0,0,4,0";
        else if (q == "ETH?")
            reply =
                "1,\"0.0.0.0\",\"255.255.255.0\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0.0.0\",\"\"";
        else if (q.startsWith("BDX"))
            reply = n.toInt() <= 4 ? n + ",0,1,0,7,1,0,0,0" : n + ",,,,,,,,,2222";
        else if (q == "PFT?" || q.startsWith("PST") || q == "AFT?")
            reply = "\"\"";
        else if (q == "PRS?")
            reply = ",1,1,0,0,1";
        else if (q.startsWith("LIC"))
            reply = "0,0";
        else if (q.startsWith("LIV"))
            reply = n + ",0,1,1,0,0,0,1,0,0";
        // Line i answers query i, which lets QueryIndex find the line to replace.
        lines.append(prefixes[i] + reply);
    }
    return lines;
}

// Gives -1 for a query that is not in the full set; the caller checks this before using it as an
// index.
int QueryIndex(const QByteArray& query)
{
    QList<QByteArray> queries, prefixes;
    TdataM90::GetQueries(true, queries, prefixes);
    return int(queries.indexOf(query));
}

struct ReplyCase {
    const char* name;
    const char* query;
    QByteArray line; // in place of the good one
    // True when the line must be accepted, so that no unreadable reply is found.
    bool reads;
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class RepliesOfARead : public ::testing::TestWithParam<ReplyCase>
{
};

// One good reply is replaced, and the index reported must be that of the replaced line.
TEST_P(RepliesOfARead, TheFirstReplyThatDoesNotReadIsFound)
{
    const ReplyCase& c = GetParam();
    QList<QByteArray> lines = GoodReplies();
    // Without this check a fault in GoodReplies could be reported in place of the line under test.
    ASSERT_EQ(TdataM90::FirstUnreadableReply(lines), -1);
    const int at = QueryIndex(c.query);
    ASSERT_GE(at, 0);
    lines[at] = c.line;
    EXPECT_EQ(TdataM90::FirstUnreadableReply(lines), c.reads ? -1 : at);
}

// A reply must fit the query at its position: IAD2 and BDX2 are well formed but fail as answers to
// range 1 and port 1. Reading is stricter here than in ApplyLines, which takes WMD1 without its
// second field.
const ReplyCase kReplyCases[] = {
    {"Garbage", "ICR?", "ICR#~garbled~#", false},
    {"AnAcknowledgement", "ICR?", "ICR0", false},
    {"OutOfRange", "MTD?", "MTD13", false},
    {"FieldMissing", "WMD?", "WMD1", false},
    {"TextTooLong", "IDN?", "IDN\"ABCDEFGHIJK\",\"1\",\"1\"", false},
    {"TextWithSemicolon", "IDN?", "IDN\"x;y\",\"1\",\"1\"", true},
    {"OtherRange", "IAD?1", "IAD2,6000,0,2,0,0", false},
    {"OtherPort", "BDX?1", "BDX2,0,1,0,7,1,0,0,0", false},
    {"AlarmFour", "LIV?3", "LIV3,0,1,1,0,0,0,1,0,4", true},
    {"AlarmFive", "LIV?3", "LIV3,0,1,1,0,0,0,1,0,5", false},
    {"LinearisationHalf", "LIC?2", "LIC2,50", false},
    {"Unterminated", "PFT?", "PFT\"abc", false},
};

INSTANTIATE_TEST_SUITE_P(Table, RepliesOfARead, ::testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A command that sets several fields is named by all of their captions, and an unknown one comes
// back as its own text.
TEST(SettingNames, ACommandIsNamedByItsPageAndCaption)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"PST2,\"x\"", "Serial: Header line 2"},
        {"LBT4,1", "Special: Function key"},
        {"RBT0,3", "Special: Function"},
        {"RBT8,3", "Special: Remote 8"},
        {"BDX6,,,,,,,,,1", "Ethernet: Serial 6 Port"},
        {"BDX2,0,1,0,7,1,0,0,0", "Serial: Serial 2"},
        {"LIV7,0,1,1,0,0,0,1,0,0", "Setpoint: Setpoint 7"},
        {"IAD2,6000,0,2,0,0",
         "Build: Full Scale 2, Resolution 2, Decimal Point, High Resolution, Additive Tare Limit"},
        {"IDN\"x\"", "Serial: Unit name"},
        {"XYZ1", "XYZ1"},
    };
    for (const auto& [command, name] : cases)
        EXPECT_EQ(SettingNames::SettingName(command), name) << command.constData();
}

TEST(ApplyLinesCount, CountsTheLinesThatSetSomething)
{
    TdataM90 record;
    // None of these sets anything: two are unknown, ENU9 and port 7 are out of range, and the last
    // is empty.
    EXPECT_EQ(record.ApplyLines({"shopping list", "ENU9", "XYZ1", "BDX7,1", ""}), 0);
    // WMD7,1 counts although its mode is out of range, because its second field is still taken;
    // only the note is left out.
    EXPECT_EQ(record.ApplyLines({"ENU3", "note", "WMD7,1"}), 2);
    EXPECT_EQ(record.Units, 3);
}

} // namespace
