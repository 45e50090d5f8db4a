// --log FILE --duration SECONDS: logs the weight and channels as the Log page's Start and Stop
// do, after reading the settings for units and decimals, and writes the log file (and a CSV)
// when the time is up or on Ctrl+C.
#include "CliVerbs.h"
#include "Instrument.h"
#include "LogChart.h"
#include "LogFile.h"
#include "LogSampler.h"
#include "ReadSettingsWorkflow.h"
#include "SettingsModel.h"
#include "SettingsWorkflowHost.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <csignal>

namespace
{

// The handler and the timer in RunFor share this flag. Its type is one that C++ lets a signal
// handler write while normal code reads it.
volatile std::sig_atomic_t g_interrupted = 0;

// Little more than setting a flag is permitted inside a signal handler, so the event loop is left
// for the timer in RunFor to end.
void Interrupted(int)
{
    g_interrupted = 1;
}

// The read workflow without a window: the transfer runs on its own, no passcode is known.
class TCliSettingsHost final : public TSettingsWorkflowHost
{
public:
    TBatchTransfer::TResult RunTransfer(TBatchTransfer& transfer, const QString&) override
    {
        return transfer.Run();
    }
    // An empty result is also what the passcode dialog gives on Cancel, so a workflow that asks
    // here gets the same answer as from a user who declined.
    std::optional<QByteArray> AskPasscode() override { return std::nullopt; }
};

// The position in the list is the rate index: "auto" gives 0, "1HZ" gives 2 after lowering the
// case. RunLog looks up TLogChoices::RateNames with the same number, so the two orders must agree.
int RateIndex(const QString& text)
{
    const QStringList rates{"auto", "10hz", "1hz", "10s"};
    const qsizetype i = rates.indexOf(text.toLower());
    if (i < 0)
        throw TCliUsageError(QStringLiteral("--rate %1: expected auto, 10hz, 1hz or 10s").arg(text));
    return static_cast<int>(i);
}

// "N=SIGNAL", N from 1 to 8, SIGNAL a signal name ("Output 1") or its number.
void TakeChannel(const QString& text, TLogChoices& choices)
{
    // Without "=" eq is -1 and left(-1) yields the whole text, so "3" still parses as channel 3.
    // The signal of -1 is what gets it refused below.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    bool ok = false;
    const int channel = text.left(eq).toInt(&ok);
    const int signal = eq < 0 ? -1 : SignalIndex(text.mid(eq + 1).trimmed().toLatin1());
    if (!ok || channel < 1 || channel > 8 || signal < 0)
        throw TCliUsageError(
            QStringLiteral(
                "--channel %1: expected N=SIGNAL, N from 1 to 8, SIGNAL a name such as Motion or 0 to 10")
                .arg(text));
    // Channels count from 1 and the array from 0: "3=Motion" fills Signals[2]. When a channel is
    // given twice, the later option replaces the earlier one.
    choices.Signals[static_cast<std::size_t>(channel - 1)] = signal;
}

struct TLogRequest {
    QString logFile;
    QString csvFile;
    double seconds = 0;
    QByteArray comment;
    TLogChoices choices;
};

// RunLog calls this before it connects, so a wrong option ends the run as a usage error without
// the indicator being contacted.
TLogRequest Request(const QCommandLineParser& options)
{
    TLogRequest r;
    r.logFile = options.value(QStringLiteral("log"));
    if (r.logFile.isEmpty())
        throw TCliUsageError(QStringLiteral("--log: no file given"));
    bool ok = false;
    r.seconds = options.value(QStringLiteral("duration")).toDouble(&ok);
    // Written as !(x > 0) rather than x <= 0 so that NaN, which compares false with everything, is
    // refused too.
    if (!ok || !(r.seconds > 0))
        throw TCliUsageError(QStringLiteral("--log needs --duration SECONDS above 0"));
    if (options.isSet(QStringLiteral("rate")))
        r.choices.RateIndex = RateIndex(options.value(QStringLiteral("rate")));
    for (const QString& c : options.values(QStringLiteral("channel")))
        TakeChannel(c, r.choices);
    r.comment = options.value(QStringLiteral("comment")).toLatin1();
    r.csvFile = options.value(QStringLiteral("csv"));
    return r;
}

// Runs the events until the time is up, Ctrl+C is pressed or the line goes down; true for the
// line going down.
bool RunFor(TInstrument& instrument, double seconds)
{
    QEventLoop loop;
    bool lost = false;
    QTimer check;
    QElapsedTimer elapsed;
    elapsed.start();
    // Fractions of a millisecond are cut off: 2.5 s becomes 2500 ms, while 0.0004 s becomes 0 and
    // ends the run at the first check.
    const qint64 ms = static_cast<qint64>(seconds * 1000);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (g_interrupted || elapsed.elapsed() >= ms)
            loop.quit();
    });
    // The loop is the context of both connections, so they end with it on return and the lambdas
    // can't touch the dead local variables later.
    QObject::connect(&instrument, &TInstrument::ConnectedChanged, &loop, [&](bool connected) {
        if (!connected) {
            lost = true;
            loop.quit();
        }
    });
    // The time and the Ctrl+C flag are looked at about every 20 ms, so the loop may run on by that
    // much.
    check.start(20);
    // Cleared before the handler is installed; the other way round, a Ctrl+C between the two steps
    // would be wiped out.
    g_interrupted = 0;
    const auto previous = std::signal(SIGINT, Interrupted);
    loop.exec();
    // From here Ctrl+C does again what it did before, also while the files are being written.
    std::signal(SIGINT, previous);
    return lost;
}

// Reads the settings, samples in log mode until RunFor returns, then writes the files. The sampler
// takes units and decimals from the settings, so the read must succeed before sampling begins.
int RunLog(TCliContext& context)
{
    const TLogRequest request = Request(context.options);
    if (!context.Connect())
        return 1;
    TInstrument& instrument = context.instrument;
    TCommandLink& link = instrument.Link();

    TSettingsModel settings;
    TCliSettingsHost host;
    context.Progress(QStringLiteral("Reading the settings..."));
    TReadSettingsWorkflow read(link, settings, host);
    if (!read.Run())
        throw kx::ViewerError(QStringLiteral("Settings not read: %1").arg(read.Failure()));

    TLogChart chart;
    TLogSampler sampler(link, chart);
    // Both callbacks refer to local variables. These are declared before the sampler and so
    // outlive it; keep that order.
    sampler.Choices = [&request] { return request.choices; };
    sampler.Settings = [&settings]() -> const TdataM90& { return settings.Working; };
    QObject samples; // the subscription to the link's log replies ends with this run
    QObject::connect(&link, &TCommandLink::ModeReply, &samples,
                     [&sampler](TLinkMode mode, const QByteArray& reply) {
                         if (mode == lmLog)
                             sampler.HandleLogSample(reply);
                     });
    // The instrument outlives this function but the lambda refers to the local sampler, so the
    // provider has to be removed again below. It is set before the mode changes so that log mode
    // finds it in place.
    instrument.SetPollProvider(lmLog, [&sampler] { return sampler.PollCommand(); });
    instrument.SetLinkMode(lmLog);

    sampler.Start();
    chart.Title = request.comment;
    context.Progress(
        QStringLiteral("Logging for %1 s (%2, %3); Ctrl+C ends it early...")
            .arg(request.seconds)
            .arg(QLatin1String(TLogChoices::RateNames[static_cast<std::size_t>(request.choices.RateIndex)]))
            .arg(sampler.HasIOWord() ? QStringLiteral("with IO word") : QStringLiteral("without IO word")));
    const bool lost = RunFor(instrument, request.seconds);
    // Stop() needs a working line for its closing command. After a loss the sampler is told of the
    // disconnection instead.
    if (!lost) {
        sampler.Stop();
        link.WaitTicks(5); // lets "STP;" go out
    } else {
        sampler.Disconnected();
    }
    // Log mode is left before its provider is taken away, the reverse of the order used to set
    // them up.
    instrument.SetLinkMode(lmIdle);
    QObject::disconnect(&link, &TCommandLink::ModeReply, &samples, nullptr);
    instrument.SetPollProvider(lmLog, nullptr);

    // The files are written even after a lost line, so the samples taken so far are kept; the loss
    // is reported as an error afterwards.
    LogFile::SaveFile(request.logFile, LogFile::WriteLogFile(chart));
    if (!request.csvFile.isEmpty())
        LogFile::SaveFile(request.csvFile, LogFile::WriteCsv(chart));
    const std::size_t n = chart.Store.Count();
    // The count is unsigned, so n - 1 with no samples would wrap to a huge index. The span is the
    // last sample's time, not the duration asked for.
    const double span = n == 0 ? 0 : chart.Store.Time(n - 1);
    context.out << QStringLiteral("%1 samples over %2 s written to %3")
                       .arg(n)
                       .arg(span, 0, 'f', 2)
                       .arg(request.logFile)
                << Qt::endl;
    if (lost)
        throw kx::ViewerError(QStringLiteral("The indicator went away after %1 samples").arg(n));
    return 0;
}

} // namespace

// Describes the verb for TCommandLine, which registers the options and uses wants to see whether
// the verb was asked for. Request() looks the options up by these same names, so rename them in
// both places.
TCliVerb CliLogVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("log");
    verb.options
        << QCommandLineOption(QStringLiteral("log"),
                              QStringLiteral("Log the weight and the digital channels into FILE (needs "
                                             "--duration)."),
                              QStringLiteral("FILE"))
        << QCommandLineOption(QStringLiteral("duration"),
                              QStringLiteral("--log: how long to log, in seconds (Ctrl+C ends earlier)."),
                              QStringLiteral("SECONDS"))
        << QCommandLineOption(QStringLiteral("rate"),
                              QStringLiteral("--log: auto (every sample the indicator sends; the default), "
                                             "10hz, 1hz or 10s."),
                              QStringLiteral("RATE"))
        << QCommandLineOption(QStringLiteral("channel"),
                              QStringLiteral("--log: digital channel N (1 to 8) logs SIGNAL: None, Motion, "
                                             "Zero, Output 1 ... Output 8, or 0 to 10. Repeatable."),
                              QStringLiteral("N=SIGNAL"))
        << QCommandLineOption(QStringLiteral("comment"), QStringLiteral("--log: the log's comment line."),
                              QStringLiteral("TEXT"))
        << QCommandLineOption(QStringLiteral("csv"),
                              QStringLiteral("--log: also write the samples as CSV into FILE."),
                              QStringLiteral("FILE"));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("log")); };
    verb.run = RunLog;
    return verb;
}
