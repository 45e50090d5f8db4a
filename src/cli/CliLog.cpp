// --log FILE --duration SECONDS: logs the weight and channels as the Log page's Start and Stop
// do, after reading the settings for units and decimals, and writes the log file (and a CSV)
// when the time is up, on Ctrl+C, SIGTERM or SIGHUP, or when the log ends by itself: the line
// lost, the weight refused, the samples no longer coming.
#include "CliVerbs.h"
#include "ConsoleHost.h"
#include "Instrument.h"
#include "LogChart.h"
#include "LogFile.h"
#include "LogSampler.h"
#include "QuitSignals.h"
#include "ReadSettingsWorkflow.h"
#include "SettingsModel.h"
#include "SettingsWorkflowHost.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <optional>

namespace
{

constexpr double MaxDurationSeconds = 30 * 24 * 3600.0; // a month
const QString StandardOutput = QStringLiteral("-");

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
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    bool ok = false;
    const int channel = text.left(eq).toInt(&ok);
    const int signal = eq < 0 ? -1 : SignalIndex(text.mid(eq + 1).trimmed().toLatin1());
    if (!ok || channel < 1 || channel > 8 || signal < 0)
        throw TCliUsageError(
            QStringLiteral(
                "--channel %1: expected N=SIGNAL, N from 1 to 8, SIGNAL a name such as Motion or 0 to 10")
                .arg(text));
    choices.Signals[static_cast<std::size_t>(channel - 1)] = signal;
}

struct TLogRequest {
    QString logFile;
    QString csvFile;
    double seconds = 0;
    QByteArray comment;
    TLogChoices choices;
};

TLogRequest Request(const QCommandLineParser& options)
{
    TLogRequest r;
    r.logFile = options.value(QStringLiteral("log"));
    if (r.logFile.isEmpty())
        throw TCliUsageError(QStringLiteral("--log: no file given"));
    if (!options.isSet(QStringLiteral("duration")))
        throw TCliUsageError(QStringLiteral("--log needs --duration SECONDS"));
    bool ok = false;
    const QString duration = options.value(QStringLiteral("duration"));
    r.seconds = duration.toDouble(&ok);
    if (!ok || !std::isfinite(r.seconds) || r.seconds <= 0 || r.seconds > MaxDurationSeconds)
        throw TCliUsageError(
            QStringLiteral("--duration %1: expected a number of seconds above 0 and at most %2")
                .arg(duration)
                .arg(MaxDurationSeconds, 0, 'f', 0));
    if (options.isSet(QStringLiteral("rate")))
        r.choices.RateIndex = RateIndex(options.value(QStringLiteral("rate")));
    for (const QString& c : options.values(QStringLiteral("channel")))
        TakeChannel(c, r.choices);
    const QString comment = options.value(QStringLiteral("comment"));
    // The comment is the file's first line: a line break would start the channel line early.
    if (comment.contains(QLatin1Char('\n')) || comment.contains(QLatin1Char('\r')))
        throw TCliUsageError(QStringLiteral("--comment: one line only, without a line break"));
    r.comment = comment.toLatin1();
    r.csvFile = options.value(QStringLiteral("csv"));
    return r;
}

enum class TLogEnd { TimeUp, Signalled, LineLost, StreamFailed };

// Runs the events until the time is up, a quit signal came, the line went down or the samples
// stopped coming (why says how then).
TLogEnd RunFor(TInstrument& instrument, const TLogSampler& sampler, double seconds, const bool& signalled,
               QString* why)
{
    if (!instrument.Connected())
        return TLogEnd::LineLost;
    QEventLoop loop;
    std::optional<TLogEnd> end;
    const auto finish = [&](TLogEnd how) {
        if (!end)
            end = how;
        loop.quit();
    };
    QTimer check;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto ms = static_cast<qint64>(seconds * 1000);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (signalled)
            finish(TLogEnd::Signalled);
        else if (elapsed.elapsed() >= ms)
            finish(TLogEnd::TimeUp);
        else if (*why = sampler.StreamFailure(); !why->isEmpty())
            finish(TLogEnd::StreamFailed);
    });
    QObject::connect(&instrument, &TInstrument::ConnectedChanged, &loop, [&](bool connected) {
        if (!connected)
            finish(TLogEnd::LineLost);
    });
    check.start(20);
    loop.exec();
    return end.value_or(TLogEnd::TimeUp);
}

int RunLog(TCliContext& context)
{
    const TLogRequest request = Request(context.options);
    const bool csvToOutput = request.csvFile == StandardOutput;
    LogFile::CheckWritable(request.logFile);
    if (!request.csvFile.isEmpty() && !csvToOutput)
        LogFile::CheckWritable(request.csvFile);
    if (!context.Connect())
        return 1;
    TInstrument& instrument = context.instrument;
    TCommandLink& link = instrument.Link();

    TSettingsModel settings;
    TConsoleHost(link, settings, context.progress).ReadOrFail();

    TLogChart chart;
    TLogSampler sampler(link, chart);
    sampler.Choices = [&request] { return request.choices; };
    sampler.Settings = [&settings]() -> const TdataM90& { return settings.Working; };
    QObject samples; // the subscription to the link's log replies ends with this run
    QObject::connect(&link, &TCommandLink::ModeReply, &samples,
                     [&sampler](TLinkMode mode, const QByteArray& reply) {
                         if (mode == lmLog)
                             sampler.HandleLogSample(reply);
                     });
    instrument.SetPollProvider(lmLog, [&sampler] { return sampler.PollCommand(); });
    instrument.SetLinkMode(lmLog);
    const auto leaveLogMode = [&] {
        instrument.SetLinkMode(lmIdle);
        QObject::disconnect(&link, &TCommandLink::ModeReply, &samples, nullptr);
        instrument.SetPollProvider(lmLog, nullptr);
    };

    if (!sampler.Start()) {
        leaveLogMode();
        if (link.Lost() || !link.Connected())
            throw kx::ViewerError(kx::ConnectionLostText());
        throw kx::ViewerError(QStringLiteral("Logging not started: %1").arg(sampler.Failure()));
    }
    chart.Title = request.comment;
    context.Progress(
        QStringLiteral("Logging for %1 s (%2, %3); Ctrl+C ends it early...")
            .arg(request.seconds)
            .arg(QLatin1String(TLogChoices::RateNames[static_cast<std::size_t>(request.choices.RateIndex)]))
            .arg(sampler.HasIOWord() ? QStringLiteral("with IO word") : QStringLiteral("without IO word")));
    // From here on a quit signal ends the log as the time running out does, and one during
    // the writing waits for it.
    bool signalled = false;
    const TQuitSignals quit([&signalled] { signalled = true; });
    QString why;
    const TLogEnd end = RunFor(instrument, sampler, request.seconds, signalled, &why);
    if (end == TLogEnd::LineLost) {
        sampler.Disconnected();
    } else {
        sampler.Stop();
        link.WaitTicks(5); // lets "STP;" go out
    }
    leaveLogMode();

    LogFile::SaveFile(request.logFile, LogFile::WriteLogFile(chart));
    if (csvToOutput) {
        context.out << QString::fromLatin1(LogFile::WriteCsv(chart));
        context.out.flush();
    } else if (!request.csvFile.isEmpty()) {
        LogFile::SaveFile(request.csvFile, LogFile::WriteCsv(chart));
    }
    const std::size_t n = chart.Store.Count();
    const double span = n == 0 ? 0 : chart.Store.Time(n - 1);
    const QString written =
        QStringLiteral("%1 samples over %2 s written to %3").arg(n).arg(span, 0, 'f', 2).arg(request.logFile);
    // With the CSV on standard output, the count goes with the progress.
    if (csvToOutput)
        context.Progress(written);
    else
        context.out << written << Qt::endl;
    if (end == TLogEnd::LineLost)
        throw kx::ViewerError(kx::ConnectionLostText());
    if (end == TLogEnd::StreamFailed)
        throw kx::ViewerError(QStringLiteral("Logging stopped: %1").arg(why));
    return 0;
}

} // namespace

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
                              QStringLiteral("--log: how long to log, in seconds, at most 2592000 (Ctrl+C, "
                                             "SIGTERM or SIGHUP end earlier)."),
                              QStringLiteral("SECONDS"))
        << QCommandLineOption(QStringLiteral("rate"),
                              QStringLiteral("--log: auto (every sample the indicator sends; the default), "
                                             "10hz, 1hz or 10s."),
                              QStringLiteral("RATE"))
        << QCommandLineOption(QStringLiteral("channel"),
                              QStringLiteral("--log: digital channel N (1 to 8) logs SIGNAL: None, Motion, "
                                             "Zero, Output 1 ... Output 8, or 0 to 10. Repeatable."),
                              QStringLiteral("N=SIGNAL"))
        << QCommandLineOption(QStringLiteral("comment"),
                              QStringLiteral("--log: the log's comment, one line."), QStringLiteral("TEXT"))
        << QCommandLineOption(QStringLiteral("csv"),
                              QStringLiteral("--log: also write the samples as CSV into FILE (- for standard "
                                             "output)."),
                              QStringLiteral("FILE"));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("log")); };
    verb.run = RunLog;
    return verb;
}
