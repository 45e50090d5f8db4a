// A long logging run in bounded memory: fills a store recorded to disk with synthetic samples
// at 2000 a second (straight into the store, not through the link), then times the chart's
// redraws at 1920 x 1080: the live view (the last 100 s), the full range, and zooms to single
// seconds spread over the run, and the statistics readout's figures of the whole run and of ten
// minutes. Prints resident memory, the bytes a sample takes on disk (every
// file of the run) and in memory, and the redraw times. The recording is removed at the end.
//
//   bench_longrun [SECONDS [FOLDER]]   SECONDS of logging (default 3600; a week is 604800),
//                                      the recording in FOLDER (default: the current folder)
#include "CommandLink.h"
#include "LogChart.h"
#include "LogPage.h"
#include "LogStatistics.h"
#include "Recording.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sys/stat.h>
#include <vector>

namespace
{

constexpr double Rate = 2000;

long ResidentKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Bytes the files in folder take on the disk (allocated blocks), and their length.
std::pair<double, double> DiskBytes(const QString& folder)
{
    double allocated = 0, length = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st = {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            allocated += static_cast<double>(st.st_blocks) * 512;
            length += static_cast<double>(st.st_size);
        }
    }
    return {allocated, length};
}

struct TTimes {
    double first = 0, median = 0, worst = 0;
};

template <class F> TTimes Time(int runs, F before)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        before(i);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    return {first, ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3600;
    const QString folder = QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath())
                               .filePath(QStringLiteral("kx-longrun"));
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: bench_longrun [SECONDS [FOLDER]]\n");
        return 2;
    }
    QDir().mkpath(folder);
    const auto n = static_cast<std::size_t>(seconds * Rate);

    TCommandLink link;
    TLogPage page(link);
    page.resize(1920, 1080);
    page.show();
    QCoreApplication::processEvents();
    TLogChart& chart = page.Model();
    TSampleStore::SpillFolder = folder;
    chart.Channels[0].SetSignal(1);
    chart.Channels[1].SetSignal(3);
    chart.Channels[2].SetSignal(4);
    chart.Store.WeightDecimals = 2;
    TRecorder recorder(folder);
    QString why;
    if (!recorder.Begin(chart, &why)) {
        std::fprintf(stderr, "no recording: %s\n", qPrintable(why));
        return 1;
    }
    const long baseKiB = ResidentKiB("VmRSS:");

    // A wandering weight with three channels that switch now and then.
    QElapsedTimer fill;
    fill.start();
    double w = 0;
    quint32 seed = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        w += (static_cast<double>(seed >> 8) / (1u << 24) - 0.5);
        const auto states =
            static_cast<quint8>(((i / 37) & 1) | (((i / 5000) & 1) << 1) | (((i / 40000) & 1) << 2));
        chart.Store.Add(static_cast<double>(i) / Rate, std::round(w * 100) / 100, states);
        if (i % (1u << 22) == 0)
            recorder.Sync(chart, nullptr);
        if (i % 100'000'000 == 0 && i > 0)
            std::fprintf(stderr, "%zu samples, %.0f s\n", i, fill.elapsed() / 1000.0);
    }
    recorder.Sync(chart, nullptr);
    const double fillSeconds = fill.elapsed() / 1000.0;
    chart.SetAxisRange(caWeight, chart.Store.MinWeight() - 10, chart.Store.MaxWeight() + 10);
    chart.RecomputeSteps();

    const double last = chart.Store.Time(chart.Store.Count() - 1);
    const TTimes live = Time(20, [&](int) {
        chart.SetAxisRange(caTime, last - 100, last);
        page.RedrawNow();
    });
    const TTimes full = Time(20, [&](int) {
        chart.SetAxisRange(caTime, 0, last);
        page.RedrawNow();
    });
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> anywhere(0, std::max(0.0, last - 1));
    const TTimes second = Time(50, [&](int) {
        const double t = std::floor(anywhere(random));
        chart.SetAxisRange(caTime, t, t + 1);
        page.RedrawNow();
    });
    // A zoom to ten minutes: the finest summary level at work.
    const TTimes tenMinutes = Time(20, [&](int) {
        const double t = std::floor(anywhere(random) * 0.9);
        chart.SetAxisRange(caTime, t, t + 600);
        page.RedrawNow();
    });
    // The statistics readout: of the whole run, and of ten minutes anywhere in it.
    const TTimes statsFull = Time(20, [&](int) { (void)WeightStatisticsBetween(chart.Store, 0, last); });
    const TTimes statsTen = Time(20, [&](int) {
        const double t = std::floor(anywhere(random) * 0.9);
        (void)WeightStatisticsBetween(chart.Store, t, t + 600);
    });

    const auto [allocated, length] = DiskBytes(folder);
    const auto count = static_cast<double>(chart.Store.Count());
    std::printf("samples                 %.0f (%.0f s at %.0f a second)\n", count, seconds, Rate);
    std::printf("fill                    %.1f s (%.1f million samples a second)\n", fillSeconds,
                count / fillSeconds / 1e6);
    std::printf("resident memory         %.1f MB now, %.1f MB at most (%.1f MB before the fill)\n",
                ResidentKiB("VmRSS:") / 1024.0, ResidentKiB("VmHWM:") / 1024.0, baseKiB / 1024.0);
    std::printf("store memory            %.1f MB (%.3f bytes a sample)\n", chart.Store.BytesHeld() / 1e6,
                static_cast<double>(chart.Store.BytesHeld()) / count);
    std::printf("disk, all files         %.2f GB allocated, %.2f GB long (%.2f bytes a sample)\n",
                allocated / 1e9, length / 1e9, std::max(allocated, length) / count);
    const auto print = [](const char* what, const TTimes& t) {
        std::printf("%-23s %.2f ms median, %.2f ms worst, %.2f ms the first\n", what, t.median, t.worst,
                    t.first);
    };
    print("live view (last 100 s)", live);
    print("full range", full);
    print("zoom to one second", second); // 50 seconds spread over the run
    print("zoom to ten minutes", tenMinutes);
    print("statistics, all of it", statsFull);
    print("statistics, ten minutes", statsTen);
    recorder.End(chart);
    chart.Store.Clear();
    QDir(folder).removeRecursively();
    return 0;
}
