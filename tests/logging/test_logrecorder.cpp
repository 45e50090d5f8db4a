// A log written while it is recorded: what is on disk after each step, that the samples come
// out as the whole-file writer writes them (times spread as the finished log has them), and
// reading a log whose last line was cut off.
#include "CommandLink.h"
#include "LogChart.h"
#include "LogFile.h"
#include "LogRecorder.h"
#include "LogSampler.h"
#include "ManualClock.h"
#include "RecordingTransport.h"
#include "ScriptedDialogs.h"
#include "SettingsRecord.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Samples that share the newest time stamp are held back until no later one can join them;
// what has been written never changes afterwards.
TEST(LogRecorder, WritesSettledSamplesAsTheFinishedLogHasThem)
{
    kxtest::ManualClock clock;
    kxtest::ScriptedDialogs dialogs;
    TCommandLink link;
    auto line = std::make_unique<kxtest::RecordingTransport>();
    line->responder = [](const QByteArray& command) { return command.contains("COF12") ? "0\r" : ""; };
    link.InstallTransport(std::move(line));
    TdataM90 settings;
    settings.DecimalPoint = 1;
    TLogChart chart;
    TLogSampler sampler(link, chart);
    sampler.Settings = [&]() -> const TdataM90& { return settings; };
    sampler.Choices = [] {
        TLogChoices c;
        c.Signals[0] = 1; // Motion
        return c;
    };
    ASSERT_TRUE(sampler.Start());
    chart.Title = "Silo 4";

    const QString path = kxtest::tempDir() + "/run.log";
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older log\r\n");
    }
    TLogRecorder recorder(path, chart);
    EXPECT_EQ(Bytes(path), "Silo 4\r\n1,0,0,0,0,0,0,0,\r\n");

    const auto reply = [&](qint64 afterMs, const QByteArray& text) {
        clock.advance(afterMs);
        sampler.HandleLogSample(text);
    };
    reply(10, "12.3,2,0,0");
    reply(10, "12.4,2,2,0"); // three replies read in one piece
    reply(0, "12.5,2,2,0");
    reply(0, "12.6,2,2,0");
    ASSERT_TRUE(recorder.Record(sampler.SettleSamples()));
    EXPECT_EQ(recorder.Written(), 1u);
    clock.advance(1); // no later reply can share their time now
    ASSERT_TRUE(recorder.Record(sampler.SettleSamples()));
    EXPECT_EQ(recorder.Written(), 4u);
    const QByteArray settled = Bytes(path);
    EXPECT_TRUE(settled.endsWith("0.01,12.30,1,,,,,,,\r\n0.013,12.40,0,,,,,,,\r\n0.017,12.50,0,,,,,,,\r\n"
                                 "0.02,12.60,0,,,,,,,\r\n"))
        << settled.constData();
    reply(10, "12.7,2,0,0");
    sampler.Stop();
    ASSERT_TRUE(recorder.Record(sampler.SettleSamples()));
    EXPECT_EQ(Bytes(path), LogFile::WriteLogFile(chart));
    EXPECT_TRUE(Bytes(path).startsWith(settled));
}

TEST(LogRecorder, ALinkIsWrittenThroughAndAFileThatCannotBeMadeIsAnError)
{
    const QString dir = kxtest::tempDir();
    TLogChart chart;
    chart.Store.Add(1, 2, 0);
    ASSERT_TRUE(QFile::link(dir + "/target.log", dir + "/link.log"));
    TLogRecorder recorder(dir + "/link.log", chart);
    ASSERT_TRUE(recorder.Record(1));
    EXPECT_TRUE(QFileInfo(dir + "/link.log").isSymLink());
    EXPECT_EQ(Bytes(dir + "/target.log"), LogFile::WriteLogFile(chart));

    EXPECT_THROW((TLogRecorder{dir + "/missing/run.log", chart}), kx::ViewerError);
    EXPECT_THROW((TLogRecorder{dir, chart}), kx::ViewerError);
}

// A recording killed while it wrote a line leaves that line without its line end: every whole
// line is a sample, the cut one is not, wherever the cut fell.
TEST(LogFileReading, ALastLineWithoutItsLineEndIsLeftOut)
{
    const QByteArray head = "Cut\r\n0,0,0,0,0,0,0,0,\r\n1.00,5.25,,,,,,,,\r\n";
    struct Case {
        QByteArray tail;
        std::size_t samples;
        double lastWeight;
    };
    const Case cases[] = {
        {"", 1, 5.25},
        {"2", 1, 5.25},
        {"2.00,-3", 1, 5.25}, // would read as -3 where -3.25 was being written
        {"2.00,-3.25,,,,,,,,", 1, 5.25},
        {"2.00,-3.25,,,,,,,,\r", 2, -3.25}, // a CR alone ends a line
        {"2.00,-3.25,,,,,,,,\r\n", 2, -3.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail.constData());
        const QString path = kxtest::tempDir() + "/cut.log";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head + c.tail);
        file.close();
        TLogChart chart;
        LogFile::OpenLogFile(path, chart);
        ASSERT_EQ(chart.Store.Count(), c.samples);
        EXPECT_EQ(chart.Store.Weight(c.samples - 1), c.lastWeight);
        EXPECT_EQ(chart.Title, "Cut");
    }
}
