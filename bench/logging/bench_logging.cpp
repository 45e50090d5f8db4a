// Logging figures: continuous logging at 2000 samples a second from the simulator (a process
// of its own) through the real link, with every reply counted; redraws of a store of 7.2
// million samples at 1920 x 1080, live view and full range; bytes per sample; and saving and
// opening a log file of a million samples beside Python's csv module reading the same file;
// the same file written as a recording writes it; the statistics of a full day.
#include "ComSettings.h"
#include "Instrument.h"
#include "LogChart.h"
#include "LogFile.h"
#include "LogPage.h"
#include "LogRecorder.h"
#include "LogSampler.h"
#include "LogStatistics.h"
#include "SettingsRecord.h"
#include "ViewerError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <memory>
#include <qcustomplot.h>

namespace
{

constexpr std::size_t FullDay = 7'200'000; // 20 hours at 100 samples a second
constexpr std::size_t FileSamples = 1'000'000;

// A wandering weight with three channels that switch now and then, 100 samples a second.
void Fill(TLogChart& chart, std::size_t n)
{
    chart.Store.Clear();
    chart.Store.WeightDecimals = 2;
    chart.Channels[0].SetSignal(1);
    chart.Channels[1].SetSignal(3);
    chart.Channels[2].SetSignal(4);
    double w = 0;
    quint32 seed = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        w += (static_cast<double>(seed >> 8) / (1u << 24) - 0.5);
        const quint8 states =
            static_cast<quint8>(((i / 37) & 1) | (((i / 500) & 1) << 1) | (((i / 4000) & 1) << 2));
        chart.Store.Add(static_cast<double>(i) / 100.0, std::round(w * 100) / 100, states);
    }
}

struct PageFixture {
    TCommandLink link;
    std::unique_ptr<TLogPage> page;
    PageFixture()
    {
        page = std::make_unique<TLogPage>(link);
        page->resize(1920, 1080);
        page->show();
        QCoreApplication::processEvents();
        Fill(page->Model(), FullDay);
        page->Model().SetAxisRange(caWeight, -3000, 3000);
        page->Model().RecomputeSteps();
    }
};

// Built by the first case that needs it and freed in main, before the application: a widget
// must not outlive it.
std::unique_ptr<PageFixture> SharedPage;

PageFixture& Page()
{
    if (!SharedPage)
        SharedPage = std::make_unique<PageFixture>();
    return *SharedPage;
}

void BM_LiveViewRedraw_7M2(benchmark::State& state)
{
    TLogPage& page = *Page().page;
    TLogChart& chart = page.Model();
    const double last = chart.Store.Time(chart.Store.Count() - 1);
    chart.SetAxisRange(caTime, last - 100, last);
    for (auto _ : state)
        page.RedrawNow();
    state.counters["samples"] = static_cast<double>(chart.Store.Count());
    state.counters["chart_px"] = page.Chart->width();
}
BENCHMARK(BM_LiveViewRedraw_7M2)->Unit(benchmark::kMillisecond);

void BM_FullRangeRedraw_7M2(benchmark::State& state)
{
    TLogPage& page = *Page().page;
    TLogChart& chart = page.Model();
    chart.SetAxisRange(caTime, 0, chart.Store.Time(chart.Store.Count() - 1));
    for (auto _ : state)
        page.RedrawNow();
    state.counters["samples"] = static_cast<double>(chart.Store.Count());
}
BENCHMARK(BM_FullRangeRedraw_7M2)->Unit(benchmark::kMillisecond);

void BM_BytesPerSample(benchmark::State& state)
{
    TLogChart chart;
    for (auto _ : state)
        Fill(chart, FullDay);
    state.counters["bytes_per_sample"] =
        static_cast<double>(chart.Store.BytesHeld()) / static_cast<double>(chart.Store.Count());
}
BENCHMARK(BM_BytesPerSample)->Unit(benchmark::kMillisecond)->Iterations(1);

// A log file of a million samples of its own for each case, so that each runs alone too.
struct MillionSampleFile {
    QTemporaryDir dir;
    QString path = dir.filePath("million.log");
    TLogChart chart;
    MillionSampleFile() { Fill(chart, FileSamples); }
    void Save() { LogFile::SaveFile(path, LogFile::WriteLogFile(chart)); }
};

void BM_LogFileSave_1M(benchmark::State& state)
{
    MillionSampleFile file;
    for (auto _ : state)
        file.Save();
    state.counters["MB"] = static_cast<double>(QFileInfo(file.path).size()) / 1e6;
}
BENCHMARK(BM_LogFileSave_1M)->Unit(benchmark::kMillisecond);

// The same samples written as a recording writes them: 500 at a time (a quarter second at 2000
// a second), each step brought to the disk.
void BM_LogFileRecorded_1M(benchmark::State& state)
{
    constexpr std::size_t step = 500;
    TLogChart chart;
    Fill(chart, FileSamples);
    QTemporaryDir dir;
    QElapsedTimer wall;
    qint64 records = 0;
    wall.start();
    for (auto _ : state) {
        TLogRecorder recorder(dir.filePath("recorded.log"), chart);
        for (std::size_t n = step; n <= FileSamples; n += step, ++records) {
            if (!recorder.Record(n))
                state.SkipWithError(recorder.Error().toStdString().c_str());
        }
    }
    // How long the event loop waits for one step, the disk included.
    state.counters["ms_per_record"] = static_cast<double>(wall.elapsed()) / static_cast<double>(records);
}
BENCHMARK(BM_LogFileRecorded_1M)->Unit(benchmark::kMillisecond);

const TSampleStore& FullDayStore()
{
    static TLogChart chart;
    if (chart.Store.Empty())
        Fill(chart, FullDay);
    return chart.Store;
}

// The statistics of a full day, as the Log page shows them for an unzoomed view.
void BM_Statistics_7M2(benchmark::State& state)
{
    const TSampleStore& store = FullDayStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(WeightStatistics(store, 0, store.Count()));
}
BENCHMARK(BM_Statistics_7M2)->Unit(benchmark::kMillisecond);

// Their baseline: count, sum, sum of squares, smallest and largest in one pass, the formula
// that loses the variance of weights far from 0.
void BM_NaiveSums_7M2(benchmark::State& state)
{
    const TSampleStore& store = FullDayStore();
    for (auto _ : state) {
        double sum = 0, squares = 0, low = store.Weight(0), high = low;
        for (std::size_t i = 0; i < store.Count(); ++i) {
            const double w = store.Weight(i);
            sum += w;
            squares += w * w;
            low = std::min(low, w);
            high = std::max(high, w);
        }
        benchmark::DoNotOptimize(sum + squares + low + high);
    }
}
BENCHMARK(BM_NaiveSums_7M2)->Unit(benchmark::kMillisecond);

// Processor time of this process: the shared machine's load leaves it alone.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_LogFileOpen_1M(benchmark::State& state)
{
    MillionSampleFile file;
    try {
        file.Save();
    } catch (const kx::ViewerError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    TLogChart chart;
    double seconds = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        LogFile::OpenLogFile(file.path, chart);
        seconds += CpuSeconds() - start;
    }
    const double ours = seconds / static_cast<double>(state.iterations());
    // The same file through Python's csv module, timed inside Python (interpreter start left
    // out), in processor time as ours is.
    QProcess python;
    python.start("python3", {"-c",
                             "import csv,sys,time\n"
                             "t=time.process_time()\n"
                             "n=0\n"
                             "with open(sys.argv[1],newline='') as f:\n"
                             "  for row in csv.reader(f): n+=1\n"
                             "print(time.process_time()-t, n)\n",
                             file.path});
    python.waitForFinished(120000);
    const QList<QByteArray> out = python.readAllStandardOutput().trimmed().split(' ');
    const double csvSeconds = out.value(0).toDouble();
    state.counters["samples"] = static_cast<double>(chart.Store.Count());
    state.counters["python_csv_cpu_ms"] = csvSeconds * 1000;
    state.counters["ours_cpu_ms"] = ours * 1000;
    state.counters["x_faster"] = ours > 0 ? csvSeconds / ours : 0;
}
BENCHMARK(BM_LogFileOpen_1M)->Unit(benchmark::kMillisecond);

// The simulator as its own process, so the viewer's thread carries only the viewer.
struct SimProcess {
    QProcess process;
    int port = 0;
    explicit SimProcess(int rate)
    {
        process.start(KX_BIN_DIR "/kx7300-sim",
                      {"--tcp", "0", "--udp", "off", "--rate", QString::number(rate)});
        QElapsedTimer t;
        t.start();
        QByteArray out;
        while (port == 0 && t.elapsed() < 10000) {
            process.waitForReadyRead(200);
            out += process.readAllStandardOutput() + process.readAllStandardError();
            const auto m = QRegularExpression("(\\d{4,5})").match(QString::fromLatin1(out));
            if (m.hasMatch())
                port = m.captured(1).toInt();
        }
    }
    ~SimProcess()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
};

void BM_ContinuousLogging2000PerSecond(benchmark::State& state)
{
    const double seconds = qEnvironmentVariableIsSet("KX_BENCH_LOG_SECONDS")
                               ? qEnvironmentVariable("KX_BENCH_LOG_SECONDS").toDouble()
                               : 60;
    for (auto _ : state) {
        SimProcess sim(2000);
        if (sim.port == 0) {
            state.SkipWithError("simulator did not start");
            return;
        }
        TInstrument instrument;
        TCommandLink& link = instrument.Link();
        TComSettings values;
        values.Tcp = true;
        values.TcpHostname = "127.0.0.1";
        values.TcpPort = sim.port;
        instrument.SetResponseTimeout(50);
        instrument.Connect(values);
        QElapsedTimer wait;
        wait.start();
        while ((!instrument.Connected() || instrument.Connecting()) && wait.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        TLogChart chart;
        TLogSampler sampler(link, chart);
        TdataM90 settings;
        sampler.Settings = [&settings]() -> const TdataM90& { return settings; };
        qint64 replies = 0; // weight replies that arrived while logging ran
        QObject::connect(&link, &TCommandLink::ModeReply, &link, [&](TLinkMode, const QByteArray& reply) {
            if (reply.count(',') >= 2 && sampler.LogMode() != lgStopped)
                ++replies;
            sampler.HandleLogSample(reply);
        });
        instrument.SetLinkMode(lmLog);
        sampler.Start();
        const qint64 repliesAtStart = replies;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < static_cast<qint64>(seconds * 1000))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double elapsed = t.nsecsElapsed() / 1e9;
        sampler.Stop();
        link.WaitTicks(20);
        QObject::disconnect(&link, &TCommandLink::ModeReply, nullptr, nullptr);
        const auto kept = static_cast<double>(chart.Store.Count());
        state.counters["seconds"] = elapsed;
        state.counters["samples_kept"] = kept;
        state.counters["weight_replies"] = static_cast<double>(replies - repliesAtStart);
        state.counters["lost"] = static_cast<double>(replies - repliesAtStart) - kept;
        state.counters["per_second"] = kept / elapsed;
        state.counters["bytes_per_sample"] = static_cast<double>(chart.Store.BytesHeld()) / kept;
    }
}
BENCHMARK(BM_ContinuousLogging2000PerSecond)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SharedPage.reset();
    return 0;
}
