// --log FILE written as it goes, through the real executable against the simulator streaming
// 2000 samples a second over TCP: a run killed at any moment keeps every sample up to a second
// before the kill; a file that stops taking lines ends the run as a failure; --stats.
#include "LogChart.h"
#include "LogFile.h"
#include "TestUtil.h"
#include "ViewerProcess.h"
#include "support_clisim.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

using kxtest::CliSim;
using kxtest::Lines;

kxsim::SimOptions FullRate()
{
    kxsim::SimOptions o;
    o.rateHz = 2000;
    return o;
}

double WeightOf(const QByteArray& sample)
{
    return sample.split(',')[0].toDouble();
}

} // namespace

TEST(CommandLineLogRun, AKilledLogHoldsEverySampleUpToASecondBeforeTheKill)
{
    for (const int afterMs : {700, 1900, 3300}) {
        SCOPED_TRACE(afterMs);
        CliSim sim(FullRate());
        const QString path = kxtest::tempDir() + "/run.log";
        QProcess viewer;
        kxtest::startViewer(viewer, {"--connect", sim.Target(), "--log", path});
        ASSERT_TRUE(kxtest::waitUntil([&] { return !sim.samples.isEmpty(); }, 20000));
        kxtest::spin(afterMs);
        const qint64 killedAt = sim.clock.elapsed();
        ::kill(static_cast<pid_t>(viewer.processId()), SIGKILL);
        ASSERT_TRUE(kxtest::waitUntil([&] { return viewer.state() == QProcess::NotRunning; }, 10000));
        ASSERT_EQ(viewer.exitStatus(), QProcess::CrashExit);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeLast(); // empty, or the line being written when the kill came
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], "\r");
        EXPECT_EQ(lines[1], "0,0,0,0,0,0,0,0,\r");
        const qsizetype samples = lines.size() - 2;
        ASSERT_LE(samples, sim.samples.size());
        EXPECT_GE(samples, sim.SentBy(killedAt - 1000)) << "sent in all: " << sim.samples.size();
        double time = 0;
        for (qsizetype i = 0; i < samples; ++i) {
            const QByteArray& line = lines[i + 2];
            ASSERT_TRUE(line.endsWith('\r')) << i;
            const QList<QByteArray> fields = line.chopped(1).split(',');
            ASSERT_EQ(fields.size(), 10) << line.constData();
            ASSERT_GE(fields[0].toDouble(), time) << i;
            time = fields[0].toDouble();
            ASSERT_EQ(fields[1].toDouble(), WeightOf(sim.samples[i])) << i;
        }
        TLogChart chart;
        LogFile::OpenLogFile(path, chart);
        EXPECT_EQ(chart.Store.Count(), static_cast<std::size_t>(samples));
    }
}

// The file that can take no more (here: the largest file the process may write) ends the log
// at once with exit 1 naming it; the lines written before stay a log file.
TEST(CommandLineLogRun, AFileThatTakesNoMoreLinesEndsTheRunAsAFailure)
{
    CliSim sim(FullRate());
    const QString path = kxtest::tempDir() + "/run.log";
    const kxtest::ViewerRun run =
        kxtest::runViewer({"--connect", sim.Target(), "--log", path}, 30000, [](QProcess& viewer) {
            viewer.setChildProcessModifier([] {
                const rlimit limit{20000, 20000};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_IGN);
            });
        });
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(kxtest::LastLine(run.err).startsWith("Cannot write " + path + ": ")) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("written to")) << run.out.toStdString();
    EXPECT_EQ(sim.commands.last(), "STP");
    TLogChart chart;
    LogFile::OpenLogFile(path, chart);
    EXPECT_GT(chart.Store.Count(), 100u);
}

// One "name: value unit" line each after the result line; with the CSV on standard output they
// go to standard error with it.
TEST(CommandLineLogRun, StatsPrintsTheStatisticsOfTheLoggedWeights)
{
    CliSim sim;
    const QString path = kxtest::tempDir() + "/run.log";
    for (const bool csvToOutput : {false, true}) {
        SCOPED_TRACE(csvToOutput);
        QStringList arguments{"--connect", sim.Target(), "--log", path, "--duration", "1", "--stats"};
        if (csvToOutput)
            arguments << "--csv"
                      << "-";
        const kxtest::ViewerRun run = kxtest::runViewer(arguments);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QString text = csvToOutput ? run.err : run.out;
        TLogChart chart;
        LogFile::OpenLogFile(path, chart);
        const TSampleStore& s = chart.Store;
        ASSERT_GT(s.Count(), 10u);
        const QRegularExpression line(QStringLiteral("^([a-z ]+): (-?\\d+(\\.\\d+)?)( kg)?$"),
                                      QRegularExpression::MultilineOption);
        QStringList names;
        std::map<QString, double> value;
        for (auto m = line.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            names << match.captured(1);
            value[match.captured(1)] = match.captured(2).toDouble();
            EXPECT_EQ(match.captured(4).isEmpty(), match.captured(1) == "count")
                << match.captured(0).toStdString();
        }
        ASSERT_EQ(names,
                  QStringList({"count", "mean", "standard deviation", "minimum", "maximum", "peak to peak"}))
            << text.toStdString();
        EXPECT_EQ(value["count"], static_cast<double>(s.Count()));
        EXPECT_EQ(value["minimum"], s.MinWeight());
        EXPECT_EQ(value["maximum"], s.MaxWeight());
        EXPECT_EQ(value["peak to peak"], s.MaxWeight() - s.MinWeight());
        EXPECT_GE(value["mean"], s.MinWeight());
        EXPECT_LE(value["mean"], s.MaxWeight());
        EXPECT_EQ(run.out.contains("count:"), !csvToOutput);
    }
}
