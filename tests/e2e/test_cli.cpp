// The program's command-line verbs, run as the real executable without a display against
// the simulator.
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <gtest/gtest.h>

namespace
{

std::unique_ptr<kxsim::Simulator> StartSim(bool silent)
{
    kxsim::SimOptions options;
    options.tcpPort = 0;
    options.udpPort = -1;
    options.silent = silent;
    auto sim = std::make_unique<kxsim::Simulator>(options);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    return sim;
}

QString Target(const kxsim::Simulator& sim)
{
    return QStringLiteral("tcp:127.0.0.1:%1").arg(sim.tcpPort());
}

QString LastLine(const QString& text)
{
    return text.trimmed().split('\n').last();
}

TEST(CommandLine, QueryPrintsTheReply)
{
    const auto sim = StartSim(false);
    const kxtest::ViewerRun run = kxtest::runViewer({"--connect", Target(*sim), "--query", "IDN?"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "\"KX7300\",\"1234567\",\"R60u\"\n");
}

TEST(CommandLine, QueryToASilentIndicatorFailsAfterTheTimeOut)
{
    const auto sim = StartSim(true);
    const kxtest::ViewerRun run = kxtest::runViewer({"--connect", Target(*sim), "--query", "IDN?"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(LastLine(run.err), "Instrument Not Responding");
    EXPECT_EQ(run.err.count("Instrument Not Responding"), 1) << run.err.toStdString();
}

TEST(CommandLine, UsageErrorsAndHelp)
{
    const struct {
        QStringList arguments;
        int code;
        QString errHas;
    } cases[] = {
        {{"--query"}, 2, "--query"},
        {{"--connect", "tcp:nowhere", "--query", "IDN?"}, 2, "tcp:nowhere"},
        {{"--connect", "tcp:127.0.0.1:1", "--query", ""}, 2, "--query"},
        {{"--frobnicate"}, 2, "frobnicate"},
    };
    for (const auto& c : cases) {
        const kxtest::ViewerRun run = kxtest::runViewer(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.errHas)) << run.err.toStdString();
    }
    const kxtest::ViewerRun help = kxtest::runViewer({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--query <COMMAND>")) << help.out.toStdString();
}

} // namespace
