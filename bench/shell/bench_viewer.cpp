// The program's speed: polls a second against the simulator over loopback TCP (the bound is
// one poll per 10 ms tick), its processor time and instructions while it polls beside a bare Qt
// client polling the same way, the Display mimic's repaint on a display reply, and start-up to
// the first painted window.
//
//   bench_viewer --benchmark_filter=CpuWhilePolling --benchmark_repetitions=5
//   xvfb-run -a bench_viewer --benchmark_filter=InstructionsWhilePolling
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
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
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

// The processor time of a process, in seconds: user + system from the scheduler's own count
// (the process's CPU clock), which is exact where the tick-sampled figures of /proc are coarse
// for a process that runs a few microseconds every 10 ms; with systemOnly, the kernel's share
// as /proc samples it.
double ProcessCpuSeconds(qint64 pid, bool systemOnly = false)
{
    clockid_t clock{};
    timespec t{};
    if (!systemOnly && clock_getcpuclockid(static_cast<pid_t>(pid), &clock) == 0 &&
        clock_gettime(clock, &t) == 0)
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name (which may hold spaces) in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return ((systemOnly ? 0 : fields.value(11).toDouble()) + fields.value(12).toDouble()) / ticks;
}

// The bare client the program is measured against: a QCoreApplication with a QTcpSocket and a
// precise 10 ms QTimer that sends the program's polls (nine "FPL?;", then "S99;ESR?;") one at a
// time, each after the reply to the one before (or its time-out), and reads the replies. No
// window, no link, no mimic: what polling costs Qt itself.
int RunBarePollClient(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const quint16 port = static_cast<quint16>(QByteArray(argv[2]).toUInt());
    constexpr int TimeoutTicks = 70;
    QTcpSocket socket;
    QTimer timer;
    int pollWait = 0;
    int statusCountdown = 10;
    QByteArray reply;
    QObject::connect(&socket, &QTcpSocket::connected, &socket,
                     [&] { socket.setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] {
        for (const char c : socket.readAll()) {
            if (c == '\r' || c == '\n' || c == '\x03') {
                if (!reply.isEmpty())
                    pollWait = 0;
                reply.clear();
            } else if (c == '\x02') {
                reply.clear();
            } else {
                reply += c;
            }
        }
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &app, &QCoreApplication::quit);
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(TInstrument::TimerInterval);
    QObject::connect(&timer, &QTimer::timeout, &socket, [&] {
        if (socket.state() != QAbstractSocket::ConnectedState)
            return;
        if (pollWait == 0) {
            if (--statusCountdown == 0) {
                socket.write("S99;ESR?;");
                statusCountdown = 10;
            } else {
                socket.write("FPL?;");
            }
            socket.flush();
            pollWait = TimeoutTicks;
        }
        if (pollWait > 0)
            --pollWait;
    });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    timer.start();
    return app.exec();
}

const char* const BareClientOption = "--bare-poll-client";

// A poller measured while it polls its own simulator: the program (on the offscreen platform or
// on the X display of the run) or the bare client, run as it is or under a wrapper (valgrind).
struct Poller {
    SimProcess sim{true};
    QTemporaryDir dir;
    QProcess process;

    bool Start(const QString& kind, const QStringList& wrapper = {})
    {
        if (sim.port == 0)
            return false;
        QStringList arguments;
        if (kind == QLatin1String("bare")) {
            arguments = {QApplication::applicationFilePath(), BareClientOption, QString::number(sim.port)};
        } else {
            WriteConfig(dir, sim.port);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), kind);
            process.setProcessEnvironment(env);
            arguments = {ProgramPath, "--config", dir.filePath("vKX7300.ini"), "--connect",
                         QStringLiteral("tcp:127.0.0.1:%1").arg(sim.port)};
        }
        arguments = wrapper + arguments;
        process.start(arguments.first(), arguments.mid(1));
        return process.waitForStarted();
    }
    double CpuSeconds() const { return ProcessCpuSeconds(process.processId()); }
    double SystemSeconds() const { return ProcessCpuSeconds(process.processId(), true); }
    ~Poller()
    {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(3000);
    }
};

// Processor time, as % of one core, of the program and of the bare client while each polls a
// simulator of its own at the full rate for the given seconds, both in the same wall time, so
// that the load of a busy machine falls on both alike: the program on the offscreen platform
// (0) or on the X display of the run (1, skipped without DISPLAY). x_bare is the ratio.
// Repeat with --benchmark_repetitions on a busy machine.
void BM_CpuWhilePolling(benchmark::State& state)
{
    const bool x11 = state.range(0) == 1;
    if (x11 && qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under xvfb-run)");
        return;
    }
    Poller viewer, bare;
    if (!viewer.Start(x11 ? "xcb" : "offscreen") || !bare.Start("bare")) {
        state.SkipWithError("the simulator, the program or the bare client did not start");
        return;
    }
    Spin(3000); // the settle wait and the enquiry
    const double seconds = state.range(1);
    for (auto _ : state) {
        viewer.sim.Commands();
        bare.sim.Commands();
        const double viewer0 = viewer.CpuSeconds();
        const double bare0 = bare.CpuSeconds();
        const double viewerSystem0 = viewer.SystemSeconds();
        const double bareSystem0 = bare.SystemSeconds();
        QElapsedTimer t;
        t.start();
        Spin(static_cast<int>(seconds * 1000));
        const double viewerCpu = viewer.CpuSeconds() - viewer0;
        const double bareCpu = bare.CpuSeconds() - bare0;
        const double viewerSystem = viewer.SystemSeconds() - viewerSystem0;
        const double bareSystem = bare.SystemSeconds() - bareSystem0;
        const double wall = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100 * viewerCpu / wall;
        state.counters["polls_per_s"] = viewer.sim.Commands() / wall;
        state.counters["bare_cpu_percent"] = 100 * bareCpu / wall;
        state.counters["bare_polls_per_s"] = bare.sim.Commands() / wall;
        state.counters["x_bare"] = bareCpu > 0 ? viewerCpu / bareCpu : 0;
        // The kernel's share (socket calls, wake-ups): most of both figures.
        state.counters["sys_percent"] = 100 * viewerSystem / wall;
        state.counters["bare_sys_percent"] = 100 * bareSystem / wall;
    }
    state.SetLabel(x11 ? "xcb" : "offscreen");
}
BENCHMARK(BM_CpuWhilePolling)
    ->Args({0, 20})
    ->Args({1, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The instructions the program and the bare client run while they poll, counted by callgrind,
// which a busy machine does not disturb: both run under valgrind, the counts are zeroed once
// the polls flow and dumped after the given seconds. Reported per poll and per second of
// polling at the full rate (100 polls); x_bare is the ratio. Skipped without valgrind.
qint64 CallgrindTotal(const QString& dumpFile)
{
    QFile dump(dumpFile);
    if (!dump.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line; !(line = dump.readLine()).isEmpty();)
        if (line.startsWith("totals:") || line.startsWith("summary:"))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool CallgrindControl(const QString& option, qint64 pid)
{
    QProcess control;
    control.setStandardOutputFile(QProcess::nullDevice());
    control.start(QStringLiteral("callgrind_control"), {option, QString::number(pid)});
    return control.waitForFinished(60000) && control.exitCode() == 0;
}

void BM_InstructionsWhilePolling(benchmark::State& state)
{
    QProcess version;
    version.start(QStringLiteral("valgrind"), {"--version"});
    if (!version.waitForFinished() || version.exitCode() != 0) {
        state.SkipWithError("no valgrind");
        return;
    }
    const bool x11 = state.range(0) == 1;
    if (x11 && qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under xvfb-run)");
        return;
    }
    // KX_BENCH_CALLGRIND_DIR keeps the dumps for callgrind_annotate.
    QTemporaryDir temporary;
    const QDir out(qEnvironmentVariableIsEmpty("KX_BENCH_CALLGRIND_DIR")
                       ? temporary.path()
                       : qEnvironmentVariable("KX_BENCH_CALLGRIND_DIR"));
    Poller viewer, bare;
    const auto wrapper = [&](const char* name) {
        return QStringList{"valgrind", "--tool=callgrind", "--quiet",
                           "--callgrind-out-file=" + out.filePath(QString::fromLatin1(name))};
    };
    if (!viewer.Start(x11 ? "xcb" : "offscreen", wrapper("viewer")) || !bare.Start("bare", wrapper("bare"))) {
        state.SkipWithError("the simulator, the program or the bare client did not start");
        return;
    }
    // Start-up under valgrind takes many seconds: wait until both poll.
    const auto polling = [](Poller& p) {
        p.sim.Commands();
        Spin(1000);
        return p.sim.Commands() > 20;
    };
    QElapsedTimer wait;
    wait.start();
    while (!(polling(viewer) && polling(bare)) && wait.elapsed() < 180000) {
    }
    if (wait.elapsed() >= 180000) {
        state.SkipWithError("no polls under valgrind");
        return;
    }
    const double seconds = state.range(1);
    for (auto _ : state) {
        CallgrindControl("-z", viewer.process.processId());
        CallgrindControl("-z", bare.process.processId());
        viewer.sim.Commands();
        bare.sim.Commands();
        QElapsedTimer t;
        t.start();
        Spin(static_cast<int>(seconds * 1000));
        const double wall = t.nsecsElapsed() / 1e9;
        const int viewerPolls = viewer.sim.Commands();
        const int barePolls = bare.sim.Commands();
        CallgrindControl("-d", viewer.process.processId());
        CallgrindControl("-d", bare.process.processId());
        state.SetIterationTime(wall);
        // The dump after the zeroing: <file>.<pid>.1 or <file>.1, whichever callgrind made.
        const auto total = [&](const char* name, const Poller& p) {
            const QString base = out.filePath(QString::fromLatin1(name));
            const qint64 n = CallgrindTotal(base + ".1");
            return n >= 0 ? n : CallgrindTotal(base + '.' + QString::number(p.process.processId()) + ".1");
        };
        const double viewerIr = static_cast<double>(total("viewer", viewer));
        const double bareIr = static_cast<double>(total("bare", bare));
        if (viewerIr <= 0 || bareIr <= 0 || viewerPolls == 0 || barePolls == 0) {
            state.SkipWithError("no callgrind counts");
            return;
        }
        state.counters["polls_per_s"] = viewerPolls / wall;
        state.counters["bare_polls_per_s"] = barePolls / wall;
        state.counters["kinstr_per_poll"] = viewerIr / viewerPolls / 1e3;
        state.counters["bare_kinstr_per_poll"] = bareIr / barePolls / 1e3;
        const double rate = 1000.0 / TInstrument::TimerInterval;
        state.counters["Minstr_per_s"] = viewerIr / viewerPolls * rate / 1e6;
        state.counters["bare_Minstr_per_s"] = bareIr / barePolls * rate / 1e6;
        state.counters["x_bare"] = (viewerIr / viewerPolls) / (bareIr / barePolls);
    }
    state.SetLabel(x11 ? "xcb" : "offscreen");
}
BENCHMARK(BM_InstructionsWhilePolling)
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
    if (argc == 3 && qstrcmp(argv[1], BareClientOption) == 0)
        return RunBarePollClient(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("KX7300 Viewer");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
