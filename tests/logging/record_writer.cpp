// The writer that logging_test_recording kills while it logs: samples from the indicator at
// 127.0.0.1:PORT, continuous, recorded into FOLDER as the Log page records them (the samples
// written as they come, synced twice a second). Prints "COUNT LAST-TIME" on standard output every
// 20 ms until it is killed.
#include "ComSettings.h"
#include "CommandLink.h"
#include "Instrument.h"
#include "LogChart.h"
#include "LogSampler.h"
#include "Recording.h"
#include "SettingsRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    TInstrument instrument;
    TComSettings values;
    values.Tcp = true;
    values.TcpHostname = "127.0.0.1";
    values.TcpPort = QByteArray(argv[2]).toInt();
    instrument.SetResponseTimeout(50);
    instrument.Connect(values);
    QElapsedTimer wait;
    wait.start();
    while ((!instrument.Connected() || instrument.Connecting()) && wait.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!instrument.Connected())
        return 1;
    TCommandLink& link = instrument.Link();
    TLogChart chart;
    TLogSampler sampler(link, chart);
    TdataM90 settings;
    sampler.Settings = [&settings]() -> const TdataM90& { return settings; };
    TLogChoices choices;
    choices.Signals[0] = 1;
    sampler.Choices = [choices] { return choices; };
    QObject::connect(&link, &TCommandLink::ModeReply, &link,
                     [&](TLinkMode, const QByteArray& reply) { sampler.HandleLogSample(reply); });
    instrument.SetLinkMode(lmLog);
    if (!sampler.Start())
        return 1;
    TRecorder recorder(QString::fromLocal8Bit(argv[1]));
    QString why;
    if (!recorder.Begin(chart, &why))
        return 1;
    QTimer sync;
    QObject::connect(&sync, &QTimer::timeout, [&] { recorder.Sync(chart, nullptr); });
    sync.start(500);
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        const std::size_t n = chart.Store.Count();
        std::printf("%zu %.3f\n", n, n == 0 ? -1.0 : chart.Store.Time(n - 1));
        std::fflush(stdout);
    });
    report.start(20);
    return app.exec();
}
