// The program's command-line verbs, run as the real executable without a display against
// the simulator.
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// Overrides both ports whatever the caller set; TCP takes any free port, so test runs side by side
// do not collide. The simulator lives in this process and answers only while the event loop turns,
// which runViewer() sees to while it waits.
std::unique_ptr<kxsim::Simulator> StartSim(kxsim::SimOptions options)
{
    options.tcpPort = 0;
    options.udpPort = -1;
    auto sim = std::make_unique<kxsim::Simulator>(options);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    return sim;
}

std::unique_ptr<kxsim::Simulator> StartSim(bool silent)
{
    kxsim::SimOptions options;
    options.silent = silent;
    return StartSim(options);
}

QString Target(const kxsim::Simulator& sim)
{
    // Needs a started simulator: the port was requested as 0 and is known only once it listens.
    return QStringLiteral("tcp:127.0.0.1:%1").arg(sim.tcpPort());
}

// Standard output that takes nothing: a full disk, or a pipe whose reader has gone.
void OntoFullDisk(QProcess& p)
{
    // Opening this device succeeds and every write to it fails with ENOSPC, so the viewer meets
    // the error only when it puts out its result.
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
}

void OntoClosedPipe(QProcess& p)
{
    // Runs in the child after Qt has set up the standard channels and before the viewer is
    // executed, so the dup2 has the last word on standard output. The read end is closed first,
    // which leaves the pipe without a reader.
    p.setChildProcessModifier([] {
        int ends[2];
        if (::pipe(ends) == 0) {
            ::close(ends[0]);
            ::dup2(ends[1], STDOUT_FILENO);
            ::close(ends[1]);
        }
    });
}

QString LastLine(const QString& text)
{
    // Progress such as "Connecting to" may come before the result on standard error, so tests
    // compare the last line. Trimming first matters: the final line break would otherwise leave an
    // empty last item.
    return text.trimmed().split('\n').last();
}

TEST(CommandLine, QueryPrintsTheReply)
{
    const auto sim = StartSim(false);
    const kxtest::ViewerRun run = kxtest::runViewer({"--connect", Target(*sim), "--query", "IDN?"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "\"KX7300\",\"1234567\",\"R60u\"\n");
}

TEST(CommandLine, QueryOverIPv6)
{
    kxsim::SimOptions options;
    options.bindAddress = "::1";
    const auto sim = StartSim(options);
    // The brackets keep the colons of the address apart from the one before the port, as in
    // [::1]:40000.
    const QString peer = QStringLiteral("[::1]:%1").arg(sim->tcpPort());
    const kxtest::ViewerRun run = kxtest::runViewer({"--connect", "tcp:" + peer, "--query", "IDN?"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "\"KX7300\",\"1234567\",\"R60u\"\n");
    EXPECT_TRUE(run.err.contains("Connecting to " + peer)) << run.err.toStdString();
}

// Each way a query can fail ends with exit code 1 and one line naming what happened.
TEST(CommandLine, QueryFailuresNameWhatHappened)
{
    using Kind = kxsim::CommandFault::Kind;
    const struct {
        Kind kind;
        QString line;
    } cases[] = {
        {Kind::Refuse, "the indicator refused XYZ?"},
        {Kind::Close, "Connection to the indicator lost"},
    };
    for (const auto& c : cases) {
        kxsim::SimOptions options;
        // The fault is set for XYZ without the question mark, while the expected message names the
        // command as it was given, XYZ?.
        options.commandFaults << kxsim::CommandFault{c.kind, "XYZ", 0};
        const auto sim = StartSim(options);
        const kxtest::ViewerRun run = kxtest::runViewer({"--connect", Target(*sim), "--query", "XYZ?"});
        EXPECT_EQ(run.code, 1) << c.line.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(LastLine(run.err), c.line) << run.err.toStdString();
    }
}

// A result that never reached standard output is a failure, whichever verb printed it.
TEST(CommandLine, AnUnwritableStandardOutputFailsTheRun)
{
    const auto sim = StartSim(false);
    const QString settings = kxtest::tempDir() + "/unit.qis";
    {
        // The inner scope closes the file, which flushes it, before a viewer reads it.
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ENU3\r\nBUZ0\r\n");
    }
    const QStringList runs[] = {
        {"--connect", Target(*sim), "--query", "IDN?"},
        {"--report", settings},
        {"--help"},
        {"--version"},
    };
    // Four command lines with two broken outputs each give eight failing runs, plus one good run
    // per command line.
    for (const QStringList& arguments : runs) {
        // The run with ordinary output shows that the arguments work and print something, so a
        // failure below can be put down to the redirected output.
        const kxtest::ViewerRun fine = kxtest::runViewer(arguments);
        ASSERT_EQ(fine.code, 0) << arguments.join(' ').toStdString() << ": " << fine.err.toStdString();
        ASSERT_FALSE(fine.out.isEmpty());
        const struct {
            void (*redirect)(QProcess&);
            QString reason;
        } outputs[] = {{OntoFullDisk, "No space left on device"}, {OntoClosedPipe, "Broken pipe"}};
        for (const auto& o : outputs) {
            const kxtest::ViewerRun run = kxtest::runViewer(arguments, 30000, o.redirect);
            EXPECT_EQ(run.code, 1) << arguments.join(' ').toStdString() << " " << o.reason.toStdString();
            EXPECT_EQ(LastLine(run.err), "Cannot write to standard output: " + o.reason)
                << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
        }
    }
}

TEST(CommandLine, QueryToASilentIndicatorFailsAfterTheTimeOut)
{
    const auto sim = StartSim(true);
    // The viewer's own time-out has to end the run within the 30 seconds runViewer() allows by
    // default.
    const kxtest::ViewerRun run = kxtest::runViewer({"--connect", Target(*sim), "--query", "IDN?"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(LastLine(run.err), "Instrument Not Responding");
    // The last line alone would not reveal a message printed twice, so the occurrences are counted
    // as well.
    EXPECT_EQ(run.err.count("Instrument Not Responding"), 1) << run.err.toStdString();
}

TEST(CommandLine, UsageErrorsAndHelp)
{
    // Code 2 stands for a wrong command line, 1 for a run that failed. The empty query has a
    // well-formed target and still expects 2, so it must be refused as a usage error and not end
    // as a failed connection. The waits inf, nan and 1e300 are texts a floating-point parser would
    // take, so they check that only whole numbers in range pass.
    const struct {
        QStringList arguments;
        int code;
        QString errHas;
    } cases[] = {
        {{"--query"}, 2, "--query"},
        {{"--connect", "tcp:nowhere", "--query", "IDN?"}, 2, "tcp:nowhere"},
        {{"--connect", "tcp:127.0.0.1:1", "--query", ""}, 2, "--query"},
        {{"--frobnicate"}, 2, "frobnicate"},
        // Without a verb these would open the window: no display here, and a script would wait.
        {{"--passcode", "1"}, 2, "--passcode works only with --write-settings"},
        {{"--duration", "5"}, 2, "--duration works only with --log"},
        {{"plant3.qis"}, 2, "unexpected argument \"plant3.qis\""},
        {{"--"}, 2, "unexpected argument \"--\""},
        {{"--help-all"}, 2, "help-all"},
        {{"--discover", "--wait", "inf"},
         2,
         "--wait: expected a whole number from 0 to 3600000, not \"inf\""},
        {{"--discover", "--wait", "nan"}, 2, "--wait"},
        {{"--discover", "--wait", "1e300"}, 2, "--wait"},
    };
    for (const auto& c : cases) {
        const kxtest::ViewerRun run = kxtest::runViewer(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.errHas)) << run.err.toStdString();
    }
    // Help that was asked for is a result: it goes to standard output with code 0, while the
    // errors above go to standard error.
    const kxtest::ViewerRun help = kxtest::runViewer({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--query <COMMAND>")) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains("--help-all")) << "Qt's own options are not taken, so not listed";
}

} // namespace
