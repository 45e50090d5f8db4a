// The program's speed: polls a second against the simulator over loopback TCP (the bound is
// one poll per 10 ms tick), the Display mimic's repaint on a display reply, and start-up to the
// first painted window.
#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CommandLink.h"
#include "DisplayPage.h"
#include "FrmMain.h"
#include "Instrument.h"
#include "MainPages.h"
#include "dmViewer.h"
#include "pexMimicDisp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace
{

const QString ProgramPath = QStringLiteral(KX_BIN_DIR "/vKX7300");

void Spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool SpinUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

QString WriteConfig(const QTemporaryDir& dir, int port)
{
    const QString name = dir.filePath("vKX7300.ini");
    QFile ini(name);
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Connection]\r\nConnectionType=1\r\nTcpHostname=127.0.0.1\r\nTcpPort=" +
                  QByteArray::number(port) +
                  "\r\nTcpTimeout=70\r\n[General]\r\nBackgroundImage=vKX7300panel.jpg\r\n[Options]"
                  "\r\nFirstRun=0\r\n");
    return name;
}

// The simulator as its own process, as the demo runs it.
struct SimProcess {
    QProcess process;
    int port = 0;
    // verbose: the simulator prints every command it receives, for CommandsSince.
    explicit SimProcess(bool verbose = false)
    {
        QStringList arguments{"--tcp", "0", "--udp", "off"};
        if (verbose)
            arguments << "--verbose";
        process.start(QStringLiteral(KX_BIN_DIR "/kx7300-sim"), arguments);
        SpinUntil([&] { return process.canReadLine(); }, 5000);
        const QByteArray line = process.readLine().trimmed(); // "tcp 127.0.0.1:<port>"
        port = line.mid(line.lastIndexOf(':') + 1).toInt();
    }
    ~SimProcess()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
    // The commands received since the last call.
    int Commands() { return static_cast<int>(process.readAllStandardError().count("<< ")); }
};

void BM_PollsPerSecondOverTcp(benchmark::State& state)
{
    SimProcess sim;
    if (sim.port == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    QTemporaryDir dir;
    TdatViewer dat(WriteConfig(dir, sim.port));
    TFrmMain window(dat, ProgramPath);
    window.show();
    int polls = 0;
    TCommandLink& link = window.Link();
    QObject::connect(&link, &TCommandLink::Traffic, &link,
                     [&](const QByteArray& direction, const QByteArray& data) {
                         if (direction == "out" && (data == "FPL?;" || data.endsWith("ESR?;")))
                             ++polls;
                     });
    window.ConnectWith(ReadComSettings(dat));
    if (!SpinUntil([&] { return polls >= 10; }, 10000)) {
        state.SkipWithError("no polls");
        return;
    }
    const double seconds = state.range(0);
    for (auto _ : state) {
        const int start = polls;
        QElapsedTimer t;
        t.start();
        Spin(static_cast<int>(seconds * 1000));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.counters["polls_per_s"] = (polls - start) / (t.nsecsElapsed() / 1e9);
    }
    state.counters["bound_per_s"] = 1000.0 / TInstrument::TimerInterval;
}
BENCHMARK(BM_PollsPerSecondOverTcp)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The program's own processor time (user + system, from /proc) while it polls the simulator at
// the full rate for the given seconds: the program as its own process, shown on the offscreen
// platform (0) or on the X display of the run (1, skipped without DISPLAY).
double ProcessCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name (which may hold spaces) in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

void BM_CpuWhilePolling(benchmark::State& state)
{
    const bool x11 = state.range(0) == 1;
    if (x11 && qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under xvfb-run)");
        return;
    }
    SimProcess sim(true);
    if (sim.port == 0) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    QTemporaryDir dir;
    WriteConfig(dir, sim.port);
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), x11 ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    viewer.setProcessEnvironment(env);
    viewer.start(ProgramPath, {"--config", dir.filePath("vKX7300.ini"), "--connect",
                               QStringLiteral("tcp:127.0.0.1:%1").arg(sim.port)});
    if (!viewer.waitForStarted()) {
        state.SkipWithError("the program did not start");
        return;
    }
    Spin(3000); // the settle wait and the enquiry
    const double seconds = state.range(1);
    for (auto _ : state) {
        sim.Commands();
        const double cpu0 = ProcessCpuSeconds(viewer.processId());
        QElapsedTimer t;
        t.start();
        Spin(static_cast<int>(seconds * 1000));
        const double cpu = ProcessCpuSeconds(viewer.processId()) - cpu0;
        const double wall = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100 * cpu / wall;
        state.counters["polls_per_s"] = sim.Commands() / wall;
    }
    state.SetLabel(x11 ? "xcb" : "offscreen");
    viewer.terminate();
    viewer.waitForFinished(3000);
}
BENCHMARK(BM_CpuWhilePolling)
    ->Args({0, 20})
    ->Args({1, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The in-run baseline for the poll rate: ticks a second of a bare 10 ms timer of each type.
void BM_TimerTicksPerSecond(benchmark::State& state)
{
    const auto type = static_cast<Qt::TimerType>(state.range(0));
    for (auto _ : state) {
        int ticks = 0;
        QTimer timer;
        timer.setTimerType(type);
        timer.setInterval(TInstrument::TimerInterval);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] { ++ticks; });
        QElapsedTimer t;
        t.start();
        timer.start();
        Spin(5000);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.counters["ticks_per_s"] = ticks / (t.nsecsElapsed() / 1e9);
    }
    state.SetLabel(type == Qt::PreciseTimer ? "precise" : "coarse");
}
BENCHMARK(BM_TimerTicksPerSecond)
    ->Arg(Qt::PreciseTimer)
    ->Arg(Qt::CoarseTimer)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// A display reply: new display data, the LCD composed and copied, the widget painted.
void BM_MimicRepaintOnDisplayReply(benchmark::State& state)
{
    QTemporaryDir dir;
    TdatViewer dat(WriteConfig(dir, 1));
    TFrmMain window(dat, ProgramPath);
    window.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    window.show();
    Spin(200);
    TPexMimicDisp& mimic = window.DisplayMimic();
    const QByteArray patterns[] = {"3F065B4F666D7D077F6F", "000060DA66E029000000"};
    int i = 0;
    for (auto _ : state) {
        mimic.LCD.SetDisplayData(patterns[i++ & 1]);
        mimic.UpdateLCD();
        mimic.repaint(mimic.LCDRect());
    }
    state.counters["mimic_w"] = mimic.width();
    state.counters["mimic_h"] = mimic.height();
}
BENCHMARK(BM_MimicRepaintOnDisplayReply)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Counts the paints of a widget that has its picture.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(TPexMimicDisp& mimic) : FMimic(mimic) { mimic.installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !FMimic.Canvas().isNull())
            painted = true;
        return false;
    }

private:
    TPexMimicDisp& FMimic;
};

// From the configuration being read to the panel painted on the shown window.
void BM_StartupToFirstPaint(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString config = WriteConfig(dir, 1);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TdatViewer dat(config);
        TFrmMain window(dat, ProgramPath);
        PaintWatch watch(window.DisplayMimic());
        window.show();
        SpinUntil([&] { return watch.painted; }, 5000);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("KX7300 Viewer");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
