// A full settings read (58 queries) from the command line against an instantly answering
// simulator, end to end: the program started, connected, read and saved; the read workflow
// is timed from its first progress line to the end of its transfer. The transfer alone
// is bound by its 20 ms timer: (3 + 58) ticks = 1.22 s; before it the workflow waits the
// response time-out (TcpTimeout 70 = 0.7 s here) for a poll reply still on its way.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int TransferTickMs = 20;
constexpr int Queries = 58;
constexpr int ResponseTimeoutTicks = 70;
constexpr int PollTickMs = 10;

struct SimProcess {
    QProcess process;
    int port = 0;
    SimProcess()
    {
        process.start(QStringLiteral(KX_BIN_DIR "/kx7300-sim"),
                      {"--tcp", "0", "--udp", "off", "--load", "0:0"});
        process.waitForReadyRead(5000);
        const QByteArray line = process.readLine().trimmed(); // "tcp 127.0.0.1:<port>"
        port = line.mid(line.lastIndexOf(':') + 1).toInt();
    }
    ~SimProcess()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
};

QString WriteConfig(const QTemporaryDir& dir)
{
    const QString name = dir.filePath("vKX7300.ini");
    QFile ini(name);
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Connection]\r\nTcpTimeout=70\r\nSerTimeout=20\r\n[Options]\r\nFirstRun=0\r\n");
    return name;
}

void BM_ReadSettingsFromTheCommandLine(benchmark::State& state)
{
    SimProcess sim;
    if (sim.port == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    QTemporaryDir dir;
    const QString config = WriteConfig(dir);
    double transferSum = 0, workflowSum = 0, totalSum = 0;
    int runs = 0;
    for (auto _ : state) {
        QProcess viewer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        viewer.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        viewer.start(QStringLiteral(KX_BIN_DIR "/vKX7300"),
                     {"--config", config, "--connect", QStringLiteral("tcp:127.0.0.1:%1").arg(sim.port),
                      "--read-settings", dir.filePath("out.qis")});
        // The progress lines mark the transfer: its caption when it starts, "done" at its end.
        qint64 workflow = -1, started = -1, done = -1;
        QByteArray pending;
        while (viewer.state() != QProcess::NotRunning || viewer.bytesAvailable()) {
            viewer.waitForReadyRead(20);
            viewer.setReadChannel(QProcess::StandardError);
            pending += viewer.readAll();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                if (line == "Reading the settings of the indicator")
                    workflow = t.nsecsElapsed();
                if (line.startsWith("Read Settings from Instrument: ") && line.endsWith("commands"))
                    started = t.nsecsElapsed();
                if (line == "Read Settings from Instrument: done")
                    done = t.nsecsElapsed();
            }
            if (viewer.state() == QProcess::NotRunning && !viewer.bytesAvailable())
                break;
        }
        const double total = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(total);
        if (viewer.exitCode() != 0 || workflow < 0 || started < 0 || done < 0) {
            state.SkipWithError("the read did not finish");
            return;
        }
        transferSum += (done - started) / 1e9;
        workflowSum += (done - workflow) / 1e9;
        totalSum += total;
        ++runs;
    }
    const double bound = (3 + Queries) * TransferTickMs / 1000.0;
    state.counters["transfer_s"] = transferSum / runs;
    state.counters["transfer_bound_s"] = bound;
    state.counters["transfer_ratio"] = transferSum / runs / bound;
    const double goal = bound + ResponseTimeoutTicks * PollTickMs / 1000.0;
    state.counters["workflow_s"] = workflowSum / runs;
    state.counters["workflow_goal_s"] = goal;
    state.counters["workflow_ratio"] = workflowSum / runs / goal;
    state.counters["process_s"] = totalSum / runs;
}
BENCHMARK(BM_ReadSettingsFromTheCommandLine)->Iterations(5)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
