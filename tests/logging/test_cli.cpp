// --log through the real executable without a display, against the in-process simulator:
// the log file and CSV it writes, the commands the indicator saw, how a log that ends by
// itself or by a signal ends, and the arguments refused before anything is sent.
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerProcess.h"
#include "support_clisim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace
{

using Kind = kxsim::CommandFault::Kind;

using Sim = kxtest::CliSim;
using kxtest::Faults;
using kxtest::LastLine;
using kxtest::Lines;

} // namespace

// Checks one good run from three sides: the lines of the log file, the header of the CSV, and the
// order in which the simulator got the commands.
TEST(CommandLineLog, LogsForTheDurationAndWritesTheLogFileAndCsv)
{
    Sim sim;
    const QString dir = kxtest::tempDir();
    const kxtest::ViewerRun run = kxtest::runViewer(
        {"--connect", sim.Target(), "--log", dir + "/run.log", "--duration", "2", "--channel", "1=Motion",
         "--channel", "3=Output 1", "--comment", "Filler 2", "--csv", dir + "/run.csv"});
    // Fatal, because after a failed run the files read below may not exist and their lines are
    // indexed directly.
    ASSERT_EQ(run.code, 0) << run.err.toStdString();

    const QList<QByteArray> lines = Lines(dir + "/run.log");
    // Two seconds at that rate give about 100 samples, so 50 leaves room for a slow start. The
    // check also guards lines[0] and lines[1].
    ASSERT_GT(lines.size(), 50); // the simulator sends 50 samples a second
    EXPECT_EQ(lines[0], "Filler 2\r");
    // The second line holds one signal number per channel: channel 1 has Motion (1), channel 3 has
    // Output 1 (3), the other six have 0.
    EXPECT_EQ(lines[1], "1,0,3,0,0,0,0,0,\r");
    // Time, weight and eight channel fields make ten fields and so nine commas, whether or not a
    // channel has a signal.
    for (int i = 2; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].count(','), 9) << lines[i].constData();
    QFile csv(dir + "/run.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Only the two channels given a signal get a column, headed by the signal's name.
    EXPECT_EQ(csv.readLine(), "Time (s),Weight (kg),Motion,Output 1\r\n");

    // The settings first, then logging as Start and Stop do it.
    const auto at = [&](const QByteArray& command) { return sim.commands.lastIndexOf(command); };
    // lastIndexOf gives -1 for a command never sent, and -1 would pass the "less than" below. With
    // this first index known to be 0 or more, each later command must have been sent too, or its
    // own comparison fails.
    EXPECT_GE(at("IAD?1"), 0);
    EXPECT_LT(at("IAD?1"), at("COF12"));
    EXPECT_LT(at("COF12"), at("MSV?,0"));
    EXPECT_LT(at("MSV?,0"), at("STP"));
}

// A log that ends by itself ends at once with exit 1 and says why; what was logged is written.
TEST(CommandLineLog, ALogThatEndsByItselfSaysWhyAndKeepsWhatWasLogged)
{
    // What a failed run leaves behind: no log file at all, or a file with its two head lines and
    // no, some or exactly thirty samples.
    enum TKept { NoFile, NoSamples, SomeSamples, ThirtySamples };
    struct Case {
        const char* name;
        kxsim::SimOptions options;
        const char* rate;
        const char* failure; // the last line on standard error, a pattern
        TKept kept;
    };
    kxsim::SimOptions stopsStreaming;
    stopsStreaming.stopStreamAfter = 30;
    kxsim::SimOptions drops; // the connect sequence and the settings take fewer commands
    drops.dropAfter = 250;
    // The rate decides how samples are asked for: "auto" streams with MSV?,0 and "10hz" polls with
    // MSV?, so the same fault on MSV gives two messages. A failure on COF11 or COF12 comes before
    // the file is made; from MSV on, the file exists. The question marks are escaped because the
    // texts are used as patterns.
    const Case cases[] = {
        {"MSV?,0 refused", Faults({{Kind::Refuse, "MSV", 0}}), "auto",
         R"(Logging stopped: the indicator refused MSV\?,0)", NoSamples},
        {"MSV? refused", Faults({{Kind::Refuse, "MSV", 0}}), "10hz",
         R"(Logging stopped: the indicator refused MSV\?)", NoSamples},
        {"stream stops", stopsStreaming, "auto",
         R"(Logging stopped: the indicator stopped sending samples at \d+\.\d\d s)", ThirtySamples},
        {"closed on MSV?,0", Faults({{Kind::Close, "MSV", 0}}), "auto", "Connection to the indicator lost",
         NoSamples},
        {"closed on the 60th poll", Faults({{Kind::Close, "MSV", 60}}), "10hz",
         "Connection to the indicator lost", SomeSamples},
        {"dropped while polled", drops, "10hz", "Connection to the indicator lost", SomeSamples},
        {"COF11 refused", Faults({{Kind::Refuse, "COF11", 0}}, false), "auto",
         "Logging not started: the indicator refused COF11", NoFile},
        {"COF11 not answered", Faults({{Kind::Ignore, "COF11", 0}}, false), "auto",
         "Logging not started: COF11 not answered", NoFile},
        {"closed on COF12", Faults({{Kind::Close, "COF12", 0}}), "auto", "Connection to the indicator lost",
         NoFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A simulator and a folder for each case, so that neither a spent fault nor a file of the
        // case before counts here.
        Sim sim(c.options);
        const QString dir = kxtest::tempDir();
        QElapsedTimer elapsed;
        elapsed.start();
        const kxtest::ViewerRun run =
            kxtest::runViewer({"--connect", sim.Target(), "--log", dir + "/run.log", "--duration", "30",
                               "--rate", c.rate, "--csv", dir + "/run.csv"});
        // The run was asked to last 30 seconds; ending in under 20 shows that the failure ended it
        // and not the duration.
        EXPECT_LT(elapsed.elapsed(), 20000);
        EXPECT_EQ(run.code, 1);
        const QString last = LastLine(run.err);
        // The pattern is anchored at both ends: the whole last line has to match, not a part of
        // it.
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(c.failure)))
                        .match(last)
                        .hasMatch())
            << last.toStdString();
        // Without a log file there is nothing to count, and the checks below would fail on reading
        // it.
        if (c.kept == NoFile) {
            EXPECT_FALSE(QFile::exists(dir + "/run.log"));
            continue;
        }
        const QList<QByteArray> log = Lines(dir + "/run.log");
        ASSERT_GE(log.size(), 2) << run.err.toStdString();
        // The comment line and the signal line are not samples. Thirty samples make 32 log lines,
        // 31 CSV lines with the header, and a result that starts with "30 samples over ".
        const qsizetype samples = log.size() - 2;
        EXPECT_EQ(Lines(dir + "/run.csv").size(), samples + 1);
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("%1 samples over ").arg(samples)))
            << run.out.toStdString();
        switch (c.kept) {
        case NoSamples:
            EXPECT_EQ(samples, 0);
            break;
        // How many samples came before the connection closed depends on timing, so only their
        // presence is checked.
        case SomeSamples:
            EXPECT_GT(samples, 0);
            break;
        case ThirtySamples:
            EXPECT_EQ(samples, 30);
            break;
        // Left the loop body above; listed so that the switch names each value of TKept.
        case NoFile:
            break;
        }
    }
}

// Without --duration a log runs until a quit signal; SIGTERM and SIGHUP end it as Ctrl+C does:
// "STP;", every sample taken in the file, each line whole, exit 0.
TEST(CommandLineLog, AQuitSignalEndsALogWithoutDurationAndTheFileIsComplete)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        Sim sim;
        const QString dir = kxtest::tempDir();
        // Started without waiting for its end, since the signal has to reach it while it is
        // logging.
        QProcess viewer;
        kxtest::startViewer(viewer, {"--connect", sim.Target(), "--log", dir + "/run.log"});
        // QProcess gives 0 as the id of a process that is not running, and kill with 0 signals the
        // test's own process group.
        ASSERT_EQ(viewer.state(), QProcess::Running);
        // The signal must find a log under way: MSV?,0 is the command that starts the stream.
        ASSERT_TRUE(kxtest::waitUntil([&] { return sim.commands.contains("MSV?,0"); }, 20000));
        // Half a second of streaming is about 25 samples, well above the 10 asked for below.
        kxtest::spin(500);
        ::kill(static_cast<pid_t>(viewer.processId()), signal);
        ASSERT_TRUE(kxtest::waitUntil([&] { return viewer.state() == QProcess::NotRunning; }, 10000));
        // A signal left to its default action would end the process as CrashExit; NormalExit shows
        // that the program handled it.
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.exitCode(), 0) << viewer.readAllStandardError().constData();
        EXPECT_EQ(sim.commands.last(), "STP");

        const QList<QByteArray> lines = Lines(dir + "/run.log");
        ASSERT_GT(lines.size(), 2 + 10);
        for (const QByteArray& line : lines)
            ASSERT_TRUE(line.endsWith('\r')) << line.constData();
        const qsizetype samples = lines.size() - 2;
        EXPECT_TRUE(QString::fromLocal8Bit(viewer.readAllStandardOutput())
                        .startsWith(QStringLiteral("%1 samples over ").arg(samples)));
        // Each sample sent before the stop is in the file, in order.
        ASSERT_LE(samples, sim.samples.size());
        // The weight is the second field of a log line and the first of a simulator sample. Both
        // are compared as numbers, since they may be written with different digits.
        for (qsizetype i = 0; i < samples; ++i)
            ASSERT_EQ(lines[i + 2].split(',')[1].toDouble(), sim.samples[i].split(',')[0].toDouble()) << i;
    }
}

// "--csv -": the CSV is the result on standard output; the count goes with the progress.
TEST(CommandLineLog, TheCsvGoesToStandardOutput)
{
    Sim sim;
    const QString dir = kxtest::tempDir();
    const kxtest::ViewerRun run = kxtest::runViewer(
        {"--connect", sim.Target(), "--log", dir + "/run.log", "--duration", "1", "--csv", "-"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The text after the last line end is an empty piece, which would otherwise count as a row.
    const QStringList rows = run.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0], "Time (s),Weight (kg)");
    // The CSV has one line before its samples, the log two.
    EXPECT_EQ(rows.size() - 1, Lines(dir + "/run.log").size() - 2);
    EXPECT_GT(rows.size(), 10);
    // The result line must not be on standard output here, where it would be one more row of the
    // CSV.
    EXPECT_TRUE(run.err.contains(QStringLiteral("samples over"))) << run.err.toStdString();
}

TEST(CommandLineLog, ArgumentsItCannotUseAreUsageErrors)
{
    // Each case pairs arguments with the start of the message they must give. The -1 is attached
    // with "=" because it begins with a dash. A line break in the comment is refused because the
    // comment is the first line of the log, and a second line would take the place of the signals.
    const std::pair<QStringList, const char*> cases[] = {
        {{"--rate", "5hz"}, "--rate 5hz"},
        {{"--duration", "inf"}, "--duration inf"},
        {{"--duration", "1e300"}, "--duration 1e300"},
        {{"--duration", "nan"}, "--duration nan"},
        {{"--duration=-1"}, "--duration -1"},
        {{"--duration", "0"}, "--duration 0"},
        {{"--comment", "first\nsecond"}, "--comment"},
        {{"--comment", "first\rsecond"}, "--comment"},
    };
    const QString dir = kxtest::tempDir();
    for (const auto& [arguments, named] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // No simulator is started: these runs have to end before a connection matters.
        QStringList all{"--connect", "tcp:127.0.0.1:1", "--log", dir + "/x.log"};
        // Adds a valid duration unless the case brings its own, so that the argument under test is
        // the only wrong one.
        if (!arguments.join(' ').contains("--duration"))
            all << "--duration"
                << "1";
        const kxtest::ViewerRun run = kxtest::runViewer(all + arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(LastLine(run.err).startsWith(QLatin1String(named))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir + "/x.log"));
    }
}

// An output that cannot be written is refused before anything is sent to the indicator.
TEST(CommandLineLog, AnOutputThatCannotBeWrittenIsRefusedBeforeLogging)
{
    const QString dir = kxtest::tempDir();
    QDir(dir).mkdir("locked");
    // The folder can be listed and entered, but no file can be made in it.
    QFile::setPermissions(dir + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Case {
        QString log, csv, named, why;
        bool needsPermissions;
    };
    // In the third case the log itself could be written and only the CSV cannot.
    const Case cases[] = {
        {dir + "/missing/run.log", {}, dir + "/missing/run.log", "no folder " + dir + "/missing", false},
        {dir, {}, dir, "it is a folder", false},
        {dir + "/run.log", dir + "/missing/run.csv", dir + "/missing/run.csv",
         "no folder " + dir + "/missing", false},
        {dir + "/locked/run.log", {}, dir + "/locked/run.log", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        if (c.needsPermissions && ::geteuid() == 0)
            continue; // folder permissions do not bind root
        Sim sim;
        QStringList arguments{"--connect", sim.Target(), "--log", c.log, "--duration", "1"};
        if (!c.csv.isEmpty())
            arguments << "--csv" << c.csv;
        const kxtest::ViewerRun run = kxtest::runViewer(arguments);
        // Exit 1 and not 2: the arguments are well formed, it is the output that fails.
        EXPECT_EQ(run.code, 1);
        const QString last = LastLine(run.err);
        EXPECT_TRUE(last.startsWith("Cannot write " + c.named + ": ")) << last.toStdString();
        EXPECT_TRUE(last.endsWith(c.why)) << last.toStdString();
        // Not even the commands of the connect sequence may have been sent.
        EXPECT_TRUE(sim.commands.isEmpty());
        // Matters for the case with the bad CSV: its log path is good, yet no file may be left
        // there.
        EXPECT_FALSE(QFile::exists(dir + "/run.log"));
    }
    // The loop uses only EXPECT, so this is reached after a failed case too; an ASSERT in there
    // would return first and leave the folder locked.
    QFile::setPermissions(dir + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
