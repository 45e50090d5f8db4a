// The soak: the main window polls the simulator's display for a long time, then logs its
// samples continuously at the simulator's highest rate, while the process's memory is sampled
// every minute. Memory must not grow beyond what the logged samples themselves hold.
// Not a Google Benchmark program: it runs for an hour or more and prints one line a sample.
//
//   bench_soak [--display-minutes N] [--log-minutes N] [--rate HZ] [--every SECONDS]
#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "FrmMain.h"
#include "LogPage.h"
#include "MainPages.h"
#include "SampleStore.h"
#include "dmViewer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace
{

const QString BinDir = QStringLiteral(KX_BIN_DIR);

// Resident memory of this process in KiB, or -1 when the status file cannot be opened or has no
// VmRSS line. For "VmRSS:   51200 kB", mid(6) drops the six-character tag and the first word left
// is 51200, which the kernel already counts in KiB.
qint64 ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Waits by running a nested event loop, so the window's polling and the memory timer keep working
// meanwhile; a plain sleep would stop them.
void Spin(qint64 ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Sample {
    double minutes;
    const char* phase;
    qint64 rssKiB;
    std::size_t samples;
    std::size_t storeBytes;
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, which picks the platform plugin from this
    // variable. A value set by the caller is kept; otherwise no screen is needed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption displayMinutes("display-minutes", "Minutes of display polling.", "N", "60");
    const QCommandLineOption logMinutes("log-minutes", "Minutes of continuous logging.", "N", "60");
    const QCommandLineOption rate("rate", "The simulator's sample rate in Hz.", "HZ", "2000");
    const QCommandLineOption every("every", "Seconds between memory samples.", "SECONDS", "60");
    parser.addOptions({displayMinutes, logMinutes, rate, every});
    parser.addHelpOption();
    parser.process(app);
    const qint64 displayMs = qint64(parser.value(displayMinutes).toDouble() * 60000);
    const qint64 logMs = qint64(parser.value(logMinutes).toDouble() * 60000);
    const int everyMs = int(parser.value(every).toDouble() * 1000);

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(BinDir + "/kx7300-sim", {"--tcp", "0", "--udp", "off", "--rate", parser.value(rate)});
    // Ten seconds cover both a program that fails to start and one that starts but prints nothing,
    // since its first output line carries the port.
    if (!sim.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_soak: the simulator did not start\n");
        return 1;
    }
    // The port is what follows the last colon of that line, so a line ending in ":40123" gives
    // 40123.
    const int port = QByteArray(sim.readLine()).trimmed().split(':').last().toInt();

    // Declared before the viewer and the window, so the directory holding the ini file is removed
    // after both are destroyed.
    QTemporaryDir dir;
    const QString ini = dir.filePath("vKX7300.ini");
    {
        // The inner scope closes the file, and so flushes it, before the viewer gets its path.
        QFile file(ini);
        file.open(QIODevice::WriteOnly);
        file.write("[General]\r\nBackgroundImage=vKX7300panel.jpg\r\n[Options]\r\nFirstRun=0\r\n");
    }
    TdatViewer dat(ini);
    TFrmMain window(dat, BinDir + "/vKX7300");
    window.resize(800, 600);
    window.show();
    TComSettings values = ReadComSettings(dat);
    values.Tcp = true;
    values.TcpHostname = "127.0.0.1";
    values.TcpPort = port;
    window.ConnectWith(values);

    std::vector<Sample> curve;
    QElapsedTimer clock;
    clock.start();
    const char* phase = "display";
    // Captures by reference, so the change of phase below shows in later samples, timer-driven
    // ones included.
    const auto sample = [&] {
        const TSampleStore& store = window.LogPage().Model().Store;
        curve.push_back({clock.elapsed() / 60000.0, phase, ResidentKiB(), store.Count(), store.BytesHeld()});
        const Sample& s = curve.back();
        std::printf("%7.2f min  %-7s  RSS %8lld KiB  samples %9zu  store %8zu KiB\n", s.minutes, s.phase,
                    static_cast<long long>(s.rssKiB), s.samples, s.storeBytes / 1024);
        std::fflush(stdout);
    };
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &sampler, sample);
    sampler.start(everyMs);
    sample();

    Spin(displayMs);
    phase = "logging";
    window.Pages().ShowPage(pgLog);
    window.LogPage().Sampler().Start();
    // Baseline for the logging phase, taken once the sampler has been started. Its counterpart
    // after the wait comes before Stop, so both ends are measured while logging.
    sample();
    Spin(logMs);
    sample();
    window.LogPage().Sampler().Stop();

    // Growth of the display phase, and growth of the logging phase beyond the samples it holds.
    const auto at = [&](const char* name, bool last) {
        // Ends as the first sample of the phase, or as the last when asked, because later matches
        // then replace earlier ones; null if the phase has none. The pointers stay good because no
        // event loop runs between here and the printing, so the timer cannot add to the vector.
        const Sample* found = nullptr;
        for (const Sample& s : curve)
            if (QByteArray(s.phase) == name && (!found || last))
                found = &s;
        return found;
    };
    const Sample* d0 = at("display", false);
    const Sample* d1 = at("display", true);
    const Sample* l0 = at("logging", false);
    const Sample* l1 = at("logging", true);
    if (d0 && d1 && l0 && l1) {
        std::printf("display phase: RSS %+lld KiB over %.1f min\n",
                    static_cast<long long>(d1->rssKiB - d0->rssKiB), d1->minutes - d0->minutes);
        // If RSS grew by 5000 KiB and the store by 4096000 bytes, the data is 4000 KiB and 1000
        // KiB remain beyond it.
        const qint64 data = qint64((l1->storeBytes - l0->storeBytes) / 1024);
        std::printf(
            "logging phase: RSS %+lld KiB for %zu samples holding %lld KiB: %+lld KiB beyond the data\n",
            static_cast<long long>(l1->rssKiB - l0->rssKiB), l1->samples - l0->samples,
            static_cast<long long>(data), static_cast<long long>(l1->rssKiB - l0->rssKiB - data));
    }
    window.close();
    sim.terminate();
    sim.waitForFinished(3000);
    return 0;
}
