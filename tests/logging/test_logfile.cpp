// Log files and the CSV export: the lines written from the store, and what reading gives.
#include "LogChart.h"
#include "LogFile.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Splits a written log into lines without their line ends and checks on the way that each ended in
// CR LF: "a\r\nb\r\n" gives "a" and "b".
QList<QByteArray> Lines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& l : lines) {
        // An empty piece passes without a CR because split leaves one after the last line feed; it
        // is removed below.
        EXPECT_TRUE(l.isEmpty() || l.endsWith('\r')) << l.constData();
        l.chop(l.endsWith('\r') ? 1 : 0);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Both head lines are written even with no title, signal or sample, since reading needs at least
// two lines.
TEST(LogFile, EmptyChartWithoutSignalsIsTwoLines)
{
    TLogChart chart;
    EXPECT_EQ(LogFile::WriteLogFile(chart), QByteArray("\r\n0,0,0,0,0,0,0,0,\r\n"));
}

// Bit n of the states belongs to Channels[n], which is field n + 2 of a sample line. A channel
// with a signal writes 0 or 1, one without leaves its field empty.
TEST(LogFile, SampleLinesCarryTimeWeightAndTheStatesOfChannelsWithASignal)
{
    TLogChart chart;
    chart.Title = "Hopper 3";
    chart.Channels[0].SetSignal(3); // Output 1
    chart.Channels[4].SetSignal(1); // Motion
    chart.Store.WeightDecimals = 2;
    chart.Store.Add(12.5, -3.25, 0b00000001);
    // Bit 4 is set, so Channels[4] writes 1 and Channels[0], whose bit is clear, writes 0.
    chart.Store.Add(12.6, 1234.5, 0b00010000);
    chart.Store.Add(12.613, 0.004, 0);
    const QList<QByteArray> lines = Lines(LogFile::WriteLogFile(chart));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Hopper 3");
    EXPECT_EQ(lines[1], "3,0,0,0,1,0,0,0,");
    EXPECT_EQ(lines[2], "12.50,-3.25,1,,,,0,,,");
    EXPECT_EQ(lines[3], "12.60,1234.50,0,,,,1,,,");
    // A millisecond part is kept; a weight rounding to nothing has no sign.
    EXPECT_EQ(lines[4], "12.613,0.00,0,,,,0,,,");
}

// Goes from store to text, back to a store and to text again; the second text must equal the first
// byte for byte.
TEST(LogFile, WeightsKeepEveryDecimalTheyCarryAndReadBackTheSame)
{
    TLogChart chart;
    chart.Store.WeightDecimals = 3;
    chart.Store.Add(0.1, 1.234, 0);
    chart.Store.Add(0.2, -0.005, 0);
    const QByteArray text = LogFile::WriteLogFile(chart);
    EXPECT_EQ(Lines(text).mid(2), (QList<QByteArray>{"0.10,1.234,,,,,,,,", "0.20,-0.005,,,,,,,,"}));

    TLogChart back;
    LogFile::ReadLogFile(text, back);
    ASSERT_EQ(back.Store.Count(), 2u);
    EXPECT_DOUBLE_EQ(back.Store.Weight(0), 1.234);
    EXPECT_DOUBLE_EQ(back.Store.Weight(1), -0.005);
    // The text has no field for the number of decimals: reading takes it from the weights, here
    // three from "1.234".
    EXPECT_EQ(back.Store.WeightDecimals, 3);
    EXPECT_EQ(LogFile::WriteLogFile(back), text);
}

// A hand-made file can hold numbers far beyond any indicator's: what the program writes of
// them must read back as written, or every save would change the file again.
TEST(LogFile, HugeNumbersOfAHandMadeFileReadBackAsWritten)
{
    // Above 2^53 a double no longer holds every whole number: 9999999999996665.6 becomes
    // 9999999999996666. The second weight is the largest double below 2^64. The others try a huge
    // time and a number with an exponent.
    const QByteArray text = "Hand made\r\n0,0,0,0,0,0,0,0,\r\n"
                            "1.00,9999999999996665.6,,,,,,,,\r\n"
                            "2.00,18446744073709549568,,,,,,,,\r\n"
                            "18000000000000000000,1.25,,,,,,,,\r\n"
                            "3.00,6.0112926156206899e+18,,,,,,,,\r\n";
    TLogChart first;
    LogFile::ReadLogFile(text, first);
    // Compared with the second writing and not with the hand-made text, whose numbers may be
    // spelled differently from the program's.
    const QByteArray written = LogFile::WriteLogFile(first);
    TLogChart second;
    LogFile::ReadLogFile(written, second);
    EXPECT_EQ(LogFile::WriteLogFile(second), written);
    EXPECT_EQ(second.Store.Count(), 4u);
}

// A number the log cannot hold refuses the file with its line, and the chart keeps what it had.
TEST(LogFile, ANumberBeyondWhatALogHoldsRefusesTheFileWithItsLine)
{
    // The empty line counts too: comment, signals, one sample and the empty line are four, which
    // makes the bad line number 5.
    const QByteArray head = "Hand made\r\n1,0,0,0,0,0,0,0,\r\n1.00,2.00,1\r\n\r\n";
    const struct {
        QByteArray line;
        const char* message;
    } cases[] = {
        {"2.00,1000000000000000000000000000000,0",
         "Line 5 of the log file: 1000000000000000000000000000000 is "
         "beyond the largest number a log holds"},
        {"-18446744073709551615,1.00,0",
         "Line 5 of the log file: -18446744073709551615 is beyond the largest "
         "number a log holds"},
    };
    for (const auto& c : cases) {
        TLogChart chart;
        chart.Title = "old";
        chart.Channels[0].SetSignal(3);
        chart.Store.Add(7, 8, 0);
        try {
            // The head has a good sample at 1.00 and a signal for the first channel. Neither may
            // reach the chart, although both come before the bad line.
            LogFile::ReadLogFile(head + c.line + "\r\n", chart);
            // Reached only if reading did not throw.
            ADD_FAILURE() << c.line.constData();
        } catch (const kx::ViewerError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(chart.Title, "old");
        EXPECT_EQ(chart.Channels[0].Signal(), 3);
        // One sample at time 7 is the old one; the sample of the refused file would be at 1.00.
        ASSERT_EQ(chart.Store.Count(), 1u);
        EXPECT_EQ(chart.Store.Time(0), 7);
    }
}

TEST(LogFile, ReadingTakesSignalsInRangeAndPlotsLinesInTimeOrder)
{
    TLogChart chart;
    // Set beforehand to show that an out-of-range signal in the file leaves the channel's own in
    // place.
    chart.Channels[1].SetSignal(2);
    // Channel 2 names signal 11: it keeps Zero. Channel 3 has no signal: its field adds nothing.
    LogFile::ReadLogFile("Comment\r\n1,11,0,0,0,0,0,7,\n"
                         "5.00,3.5,1,1,1,,,,,1\r"
                         "1.00,-2,0,0,,,,,,0\r\n"
                         "\r\n"
                         "3.25,,1,,,,,,,\r\n" // no weight: no sample
                         "9,1.2.3,1\r\n",
                         chart);
    EXPECT_EQ(chart.Title, "Comment");
    EXPECT_EQ(chart.Channels[0].Signal(), 1);
    EXPECT_EQ(chart.Channels[1].Signal(), 2);
    EXPECT_EQ(chart.Channels[2].Signal(), 0);
    EXPECT_EQ(chart.Channels[7].Signal(), 7);
    // Of the five lines after the signals, the empty one and the one without a weight give no
    // sample.
    ASSERT_EQ(chart.Store.Count(), 3u);
    EXPECT_EQ(chart.Store.Time(0), 1.0);
    EXPECT_EQ(chart.Store.Weight(0), -2.0);
    EXPECT_EQ(chart.Store.States(0), 0);
    EXPECT_EQ(chart.Store.Time(1), 5.0);
    // The line sets the fields of channels 1, 2, 3 and 8. Channel 3 has no signal, so bit 2 stays
    // clear and bits 0, 1 and 7 remain.
    EXPECT_EQ(chart.Store.States(1), 0b10000011);
    EXPECT_EQ(chart.Store.Time(2), 9.0);
    // In "1.2.3" the second point is skipped and the digits go on, which gives 1.23.
    EXPECT_DOUBLE_EQ(chart.Store.Weight(2), 1.23);
    EXPECT_EQ(chart.Store.States(2), 0b00000001);
}

// Written backwards, two samples a time stamp: put in order once, not one insert at a time
// (which took half a minute for a file of this size), and samples of one time keep their order.
TEST(LogFile, AFileWrittenBackwardsOpensInTimeOrderAtOnce)
{
    constexpr int Stamps = 100000;
    QByteArray text = "Backwards\r\n0,0,0,0,0,0,0,0,\r\n";
    for (int i = Stamps - 1; i >= 0; --i) {
        const QByteArray t = QByteArray::number(i);
        // The stamps run down from 99999 to 0, but within each stamp weight 1 comes before weight
        // 2.
        text += t + ".00,1.00,,,,,,,,\r\n" + t + ".00,2.00,,,,,,,,\r\n";
    }
    TLogChart chart;
    QElapsedTimer clock;
    clock.start();
    LogFile::ReadLogFile(text, chart);
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(chart.Store.Count(), 2u * Stamps);
    for (std::size_t i = 0; i < chart.Store.Count(); ++i) {
        // Whole-number division: samples 0 and 1 have time 0, samples 2 and 3 have time 1.
        ASSERT_EQ(chart.Store.Time(i), static_cast<double>(i / 2)) << i;
        // Even places hold weight 1 and odd places weight 2 only if the ordering is stable. ASSERT
        // stops at the first wrong one of 200000 samples.
        ASSERT_EQ(chart.Store.Weight(i), i % 2 == 0 ? 1.0 : 2.0) << i;
    }
}

// Unlike a number that is too large, which leaves the chart alone, a text that is too short
// empties it before the error is thrown.
TEST(LogFile, FewerThanTwoLinesIsAnErrorAfterTheChartWasCleared)
{
    for (const QByteArray& text : {QByteArray(), QByteArray("Only a comment\r\n")}) {
        TLogChart chart;
        chart.Title = "old";
        chart.Store.Add(1, 1, 0);
        EXPECT_THROW(LogFile::ReadLogFile(text, chart), kx::ViewerError);
        EXPECT_TRUE(chart.Store.Empty());
        // The one line there is has already become the title when the missing signal line is
        // noticed.
        EXPECT_EQ(chart.Title, text.isEmpty() ? QByteArray() : QByteArray("Only a comment"));
    }
}

// Unlike the log, the CSV leaves out channels without a signal altogether and writes 0.5 s with
// three decimals.
TEST(LogFile, CsvHasAHeaderOfUnitAndSignalNamesAndAPointForDecimals)
{
    TLogChart chart;
    chart.UnitsName = "kg";
    chart.Channels[0].SetSignal(1);
    chart.Channels[3].SetSignal(10);
    // Only bit 3 is set: Channels[3] with Output 8 gives 1, Channels[0] with Motion gives 0.
    chart.Store.Add(0.5, 12.5, 0b1000);
    EXPECT_EQ(LogFile::WriteCsv(chart), QByteArray("Time (s),Weight (kg),Motion,Output 8\r\n"
                                                   "0.500,12.50,0,1\r\n"));
}

TEST(LogFile, SavingReplacesTheFileWholeAndAFailedSaveKeepsTheOld)
{
    const QString dir = kxtest::tempDir();
    const QString path = dir + "/a.log";
    LogFile::SaveFile(path, "first\r\n");
    LogFile::SaveFile(path, "second\r\n");
    EXPECT_EQ(LogFile::LoadFile(path), QByteArray("second\r\n"));
    // Saving does not make a missing folder, and loading a file that is not there is an error, not
    // an empty text.
    EXPECT_THROW(LogFile::SaveFile(dir + "/missing/b.log", "x"), kx::ViewerError);
    EXPECT_THROW(LogFile::LoadFile(dir + "/none.log"), kx::ViewerError);
}
