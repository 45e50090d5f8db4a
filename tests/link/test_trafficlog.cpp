// The traffic log, read back from its file, and fed by the command link.
#include "CommandLink.h"
#include "LinkPeers.h"
#include "ManualClock.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "TrafficLog.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Splits at LF alone, so each line keeps its CR and the expected texts below end in \r. The empty
// piece after a final LF is dropped, and a file that cannot be opened gives an empty list.
QList<QByteArray> fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class TrafficLogTest : public ::testing::Test
{
protected:
    kxtest::ManualClock clock;
    kxtest::ScriptedDialogs dialogs;
    QString path = kxtest::tempDir() + "/traffic.log";
};

TEST(TrafficLog, EscapesBytesOutsidePrintableAscii)
{
    EXPECT_EQ(TTrafficLog::EscapeTraffic("\x02"
                                         "FPL?\x03"),
              "\\x02FPL?\\x03");
    // Space and ~ are the two ends of the printable range and stay as they are; CR, 0x7F and 0xB0
    // lie outside it and become \x with two upper-case hex digits.
    EXPECT_EQ(TTrafficLog::EscapeTraffic(QByteArray("12\xB0\r\x7F ~", 7)), "12\\xB0\\x0D\\x7F ~");
    // The length is passed because a NUL would otherwise end the literal and leave an empty array.
    EXPECT_EQ(TTrafficLog::EscapeTraffic(QByteArray("\0", 1)), "\\x00");
}

TEST(TrafficLog, FormatsTheStampWithMilliseconds)
{
    const QDateTime t(QDate(2012, 3, 4), QTime(5, 6, 7, 89));
    // The stamp ends in a colon and a space and the text brings a space of its own, hence the two
    // spaces before "out:". The 89 ms are padded to 089.
    EXPECT_EQ(TTrafficLog::FormatLine(t, " out: FPL?;"), "2012-03-04 05:06:07.089:  out: FPL?;\r\n");
}

TEST_F(TrafficLogTest, RecordsTheLinksTrafficAndAppendsOnTheNextStart)
{
    {
        // Declared before the link, so the log is destroyed after the link it is attached to.
        TTrafficLog log;
        log.StartTrafficLog(path);
        ASSERT_TRUE(log.IsOpen());
        TCommandLink link;
        auto transport = std::make_unique<linktest::FakeTransport>();
        // The link takes ownership of the transport below; this plain pointer is kept to feed
        // replies in.
        linktest::FakeTransport* fake = transport.get();
        link.InstallTransport(std::move(transport));
        log.Attach(link);
        // Moves the stamps from .006 to .089 (6 + 83), which separates the two opening lines from
        // the traffic.
        clock.advance(83);
        link.SendCommand("FPL?");
        // The second argument puts the command between STX and ETX, which the log shows as \x02
        // and \x03.
        link.SendCommand("IDN?", true);
        fake->Feed(QByteArray("12\xB0\r", 4));
        log.WriteLogLine("TFrmMain.FIOInterfaceConnect: Connected to indicator");
        // Another program may read the log while it is open.
        EXPECT_EQ(fileLines(path).size(), 6);
        log.StopTrafficLog();
        EXPECT_FALSE(log.IsOpen());
        link.SendCommand("STP;"); // logging off: skipped
    }
    const QList<QByteArray> expected = {
        "2026-01-02 03:04:05.006: CommsLoggingInit: Log file created\r",
        "2026-01-02 03:04:05.006: CommsLoggingInit: Logging started\r",
        "2026-01-02 03:04:05.089:  out: FPL?;\r",
        "2026-01-02 03:04:05.089:  out: \\x02IDN?\\x03\r",
        "2026-01-02 03:04:05.089:  in: 12\\xB0\\x0D\r",
        "2026-01-02 03:04:05.089: TFrmMain.FIOInterfaceConnect: Connected to indicator\r",
        "2026-01-02 03:04:05.089: CommsLoggingDestroy: Logging stopped\r",
    };
    EXPECT_EQ(fileLines(path), expected);

    TTrafficLog again;
    again.StartTrafficLog(path);
    again.StartTrafficLog(path); // already open: nothing
    again.StopTrafficLog();
    const QList<QByteArray> lines = fileLines(path);
    // The file exists by now, so no "Log file created" line is written again. The second run adds
    // just its start and stop lines, and the repeated start call adds nothing.
    ASSERT_EQ(lines.size(), expected.size() + 2);
    EXPECT_TRUE(lines[expected.size()].endsWith(": CommsLoggingInit: Logging started\r"));
    EXPECT_TRUE(lines.last().endsWith(": CommsLoggingDestroy: Logging stopped\r"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TrafficLogTest, UnopenableFileIsReportedAndNothingIsLogged)
{
    const QString bad = kxtest::tempDir() + "/missing/dir/traffic.log";
    TTrafficLog log;
    log.StartTrafficLog(bad);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Message),
              QStringList{"Log file " + bad + " cannot be opened (No such file or directory)"});
    // Writing to a log that did not open must do nothing: no further dialog is needed and no file
    // may appear.
    log.WriteLogLine("anything");
    EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(TrafficLogTest, TimeOutIsLogged)
{
    TTrafficLog log;
    log.StartTrafficLog(path);
    TCommandLink link;
    link.InstallTransport(std::make_unique<linktest::FakeTransport>());
    log.Attach(link);
    link.SetResponseTimeout(2);
    // Transact waits for its reply, so the ticks have to come from the event loop while it waits.
    // The zero timer delivers them there, and the second one uses up the time-out of 2.
    QTimer::singleShot(0, &link, [&] {
        link.LinkTick({});
        link.LinkTick({});
    });
    EXPECT_FALSE(link.Transact("TDD1", false, &TCommandLink::CheckedAckReply));
    EXPECT_TRUE(fileLines(path).last().endsWith(": TFrmMain.Timer1Timer: Instrument Not Responding\r"));
}

} // namespace
