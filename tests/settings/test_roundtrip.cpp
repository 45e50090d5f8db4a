// Writing a record's commands into a second record reproduces it, and texts from users or
// files can never split a command line.
#include "Printers.h"
#include "RecordTestUtil.h"
#include "SettingsRecord.h"

#include <gtest/gtest.h>

namespace
{

class RandomRecord : public RandomValues
{
public:
    using RandomValues::RandomValues;

    // Every value carried by a command, inside the range the indicator's replies are
    // accepted in; the values no command carries are random too, so a second record
    // shows whether they are kept.
    TdataM90 Make()
    {
        TdataM90 r;
        r.UnitName = Text(0, 10);
        r.NetworkAddress = Int(0, 31);
        r.FullScale1 = Int(0, 999999), r.FullScale2 = Int(0, 999999);
        r.DecimalPoint = Int(0, 5), r.Resolution1 = Int(0, 6), r.Resolution2 = Int(0, 6);
        r.HighResolution = Int(0, 1), r.AddTareLimit = Int(0, 999999);
        r.WeighMode = Int(0, 3), r.OperatingMode = Int(0, 1);
        // SyncFilter is drawn as a value from 10 to 100, not as an index into its list of nine
        // entries.
        r.Units = Int(0, 4), r.SyncFilter = Int(10, 100), r.CalWeight = Int(0, 999999);
        for (qint32& mode : r.KeyModes)
            mode = Int(0, 2);
        r.Motion = Int(0, 12);
        r.AutoZero = Int(0, 1), r.ZeroTracking = Int(0, 12), r.ZeroRange = Int(0, 3),
        r.ZeroBand = Int(0, 999999);
        r.Average = Int(0, 14), r.AntiJitter = Int(0, 2);
        r.EthDhcp = Int(0, 1);
        for (QByteArray* address : {&r.EthAddress, &r.EthMask, &r.EthGateway, &r.EthDns1, &r.EthDns2})
            *address = Text(7, 15);
        r.EthMac = Text(7, 23), r.EthHostname = Text(0, 64);
        r.Buzzer = Int(0, 1);
        for (TSerialPortSettings& p : r.SerialPorts)
            p = {Int(0, 7), Int(0, 9), Int(0, 2), Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 1)};
        r.Serial5Port = Int(0, 65535), r.Serial6Port = Int(0, 65535);
        r.PrintFormat = Text(0, 100), r.AutoFormat = Text(0, 20);
        for (QByteArray& line : r.HeaderLines)
            line = Text(0, 30);
        r.PrintMode = Int(0, 7), r.AutoType = Int(0, 5), r.PrintColumns = Int(0, 20),
        r.PrintRows = Int(0, 10);
        r.AutoSource = Int(0, 3);
        for (qint32& function : r.KeyFunctions)
            function = Int(0, 21);
        for (TSetpointSettings& s : r.Setpoints)
            s = {Int(0, 50), Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 3)};
        for (TSetpointValues& v : r.SetpointValues)
            v = {Int(0, 999999), Int(0, 999999), Int(-99999, 999999)};
        MakeUncarried(r);
        return r;
    }

    // Fills the fields that no command carries. KeepUncarried must list the same fields: one
    // missing there fails the comparison, while one missing here keeps its default in both
    // records, and a change to it by ApplyLines could go unnoticed.
    void MakeUncarried(TdataM90& r)
    {
        r.UnitSerial = Text(1, 10), r.UnitVersion = Text(1, 6);
        r.DirectZero = Int(-32000, 32000), r.DirectSpan = Int(-32000, 32000);
        for (int i = 0; i < 5; ++i)
            r.LinPercent[i] = Int(-150, 150), r.LinWeight[i] = Int(-99999, 999999);
        r.SetProtectedPort(Int(0, 6));
    }
};

// Turns a copy of the written record into what the receiving record should hold afterwards, by
// putting back the receiver's own values for all that the commands leave alone.
void KeepUncarried(TdataM90& into, const TdataM90& from)
{
    into.UnitSerial = from.UnitSerial, into.UnitVersion = from.UnitVersion;
    into.DirectZero = from.DirectZero, into.DirectSpan = from.DirectSpan;
    into.LinPercent = from.LinPercent, into.LinWeight = from.LinWeight;
    into.SetProtectedPort(from.ProtectedPort());
}

TEST(SettingsRoundTrip, RandomRecordsSurviveCommandsIntoASecondRecord)
{
    RandomRecord random(7300);
    for (int i = 0; i < 500; ++i) {
        const TdataM90 first = random.Make();
        // The receiver starts with random values rather than defaults, so a field that ApplyLines
        // fails to set keeps its old value and shows up. The copy is kept because its uncarried
        // fields are needed for the expected record.
        const TdataM90 before = random.Make();
        TdataM90 second = before;
        second.ApplyLines(first.GetCommands());

        TdataM90 expected = first;
        KeepUncarried(expected, before);
        // The commands are compared first because their difference can be read in the message; the
        // comparison of whole records after it also covers the uncarried fields, but only says
        // true or false.
        ASSERT_EQ(Differences(second.GetCommands(), first.GetCommands()), "") << "record " << i;
        ASSERT_TRUE(second == expected) << "record " << i;
    }
}

TEST(SettingsRoundTrip, ValuesBeyondTheAcceptedRangesDoNotComeBack)
{
    TdataM90 first;
    // Each value lies one past its limit: 11 characters where 10 fit, 21 where 20 fit, baud 10
    // after 9 and key function 22 after 21. The second record must still equal a new one, so a
    // text that is too long is refused whole and not cut to length.
    first.UnitName = "ABCDEFGHIJK";
    first.AutoFormat = QByteArray(21, 'a');
    first.SerialPorts[3].Baud = 10;
    first.KeyFunctions[1] = 22;

    TdataM90 second;
    second.ApplyLines(first.GetCommands());
    EXPECT_TRUE(second == TdataM90());
}

// A text keeps in its command line, and so in a settings file, every character but the quote
// and the line ends; the form sent to the indicator leaves out what would end the command.
struct HostileText {
    const char* name;
    // A pointer to member lets one test body set and read a different field for each row.
    QByteArray TdataM90::*member;
    int line; // index in GetCommands
    QByteArray text;
    // The same text in three forms. AB"C;CWT9 is saved as IDN"ABC;CWT9" without its inner quote,
    // is sent as IDN"ABCCWT9" without the semicolon too, and is read back from the saved line as
    // ABC;CWT9.
    QByteArray expectedLine;
    QByteArray sentLine;
    QByteArray readBack;
};

void PrintTo(const HostileText& c, std::ostream* os)
{
    *os << c.name;
}

class QuotedTextTest : public ::testing::TestWithParam<HostileText>
{
};

TEST_P(QuotedTextTest, FileLineKeepsTheTextAndTheWireCannotSplit)
{
    const HostileText& c = GetParam();
    TdataM90 record;
    record.*c.member = c.text;
    const QList<QByteArray> lines = record.GetCommands();
    // Stops here if the number of commands changes, since the row's line index would then point at
    // another command or past the end.
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[c.line], c.expectedLine);
    // All lines are checked, not just the one with the text, so a text that spilled into another
    // command would be found.
    for (const QByteArray& line : lines) {
        EXPECT_FALSE(line.contains('\r') || line.contains('\n')) << line.toStdString();
        // The cast matters where char is signed: a byte such as 0xb0 would be negative there and
        // fail the comparison with 0x20, although it may be sent.
        for (const char ch : TdataM90::SendableCommand(line))
            EXPECT_TRUE(ch != ';' && static_cast<unsigned char>(ch) >= 0x20) << line.toStdString();
    }
    EXPECT_EQ(TdataM90::SendableCommand(lines[c.line]), c.sentLine);

    TdataM90 second;
    // The saved form is applied, semicolons included, so a reader that split lines at a semicolon
    // would take CWT9 or ZST1 for a command of its own.
    second.ApplyLines(lines);
    EXPECT_EQ(second.*c.member, c.readBack);
    // The tested field may differ from the original, as it has lost its quotes and line ends. Once
    // it is set equal, any remaining difference means that the text changed another setting.
    second.*c.member = record.*c.member;
    EXPECT_TRUE(second == record) << "nothing else may change";
}

// Some literals are split after a hex escape because C++ takes every hex digit that follows into
// the escape: "\x7fd" would not be 0x7f and then a d. The control character row keeps the tab,
// 0x7f and 0x01 in the saved line and loses them when sent; the high bytes 0xb0 and 0xe9 survive
// both.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTextTest,
    ::testing::Values(
        HostileText{"UnitNameCarriesCommand", &TdataM90::UnitName, 0, "AB\"C;CWT9", "IDN\"ABC;CWT9\"",
                    "IDN\"ABCCWT9\"", "ABC;CWT9"},
        HostileText{"PrintFormatControlChars", &TdataM90::PrintFormat, 15,
                    "a\r\nb\tc\x7f"
                    "d\x01",
                    "PFT\"ab\tc\x7f"
                    "d\x01\"",
                    "PFT\"abcd\"",
                    "ab\tc\x7f"
                    "d\x01"},
        HostileText{
            "HostnameQuoteComma", &TdataM90::EthHostname, 36, "x\",\"y;ZST1",
            "ETH1,\"0.0.0.0\",\"255.255.255.255\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0.0.0\","
            "\"x,y;ZST1\"",
            "ETH1,\"0.0.0.0\",\"255.255.255.255\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0.0.0\","
            "\"x,yZST1\"",
            "x,y;ZST1"},
        HostileText{"AutoFormatHighBytesKept", &TdataM90::AutoFormat, 16, "\xb0\"C\xe9;",
                    "AFT\"\xb0"
                    "C\xe9;\"",
                    "AFT\"\xb0"
                    "C\xe9\"",
                    "\xb0"
                    "C\xe9;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsRoundTrip, HeaderLineWithTerminatorStaysOneLine)
{
    TdataM90 record;
    // The text imitates the end of one command and the start of the next. The semicolon goes only
    // when the line is sent; line ends and quotes are already gone from the command line, and the
    // comma stays.
    record.HeaderLines[1] = "Line;\r\nPST3,\"X\"";
    const QList<QByteArray> lines = record.GetCommands();
    // Header lines count from 0 in the record and from 1 in the command, so HeaderLines[1] travels
    // as PST2.
    EXPECT_EQ(lines[18], "PST2,\"Line;PST3,X\"");
    EXPECT_EQ(TdataM90::SendableCommand(lines[18]), "PST2,\"LinePST3,X\"");
    TdataM90 second;
    second.ApplyLines(lines);
    EXPECT_EQ(second.HeaderLines[1], "Line;PST3,X");
    // The embedded PST3 would have set this line had it been taken for a command.
    EXPECT_EQ(second.HeaderLines[2], "");
}

} // namespace
