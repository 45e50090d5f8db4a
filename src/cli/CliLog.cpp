// --log FILE [--duration SECONDS]: logs the weight and channels as the Log page's Start and
// Stop do, after reading the settings for units and decimals. The log file is written as the
// samples come (on the disk at least once a second); the log ends when the time is up, on
// Ctrl+C, SIGTERM or SIGHUP (the only ends without --duration), or by itself: the line lost,
// the weight refused, the samples no longer coming, the file no longer taking them. The CSV
// and, with --stats, the statistics of the weights follow at the end.
#include "CliVerbs.h"
#include "ConsoleHost.h"
#include "Instrument.h"
#include "LogChart.h"
#include "LogEvents.h"
#include "LogFile.h"
#include "LogRecorder.h"
#include "LogSampler.h"
#include "LogStatistics.h"
#include "LogTrigger.h"
#include "QuitSignals.h"
#include "ReadSettingsWorkflow.h"
#include "SettingsModel.h"
#include "SettingsWorkflowHost.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cmath>
#include <optional>

namespace
{

constexpr double MaxDurationSeconds = 30 * 24 * 3600.0; // a month
// How often the samples taken go to the log file and the disk: a kill or a power cut loses
// at most this (and the last moment's samples, whose times may still be spread).
constexpr int RecordIntervalMs = 250;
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
    double seconds = 0; // 0: until a quit signal
    bool stats = false;
    QByteArray comment;
    TLogChoices choices;
    TTriggerSetup triggers;
    QString eventsFile;
};

// --trigger (repeatable), --capture, --pre, --post and --events.
void TakeTriggers(const QCommandLineParser& options, TLogRequest& r)
{
    for (const QString& text : options.values(QStringLiteral("trigger"))) {
        QString why;
        const std::optional<TTriggerRule> rule = ParseTrigger(text, &why);
        if (!rule)
            throw TCliUsageError(QStringLiteral("--trigger %1: %2").arg(text, why));
        if (rule->Kind == tkChannel && r.choices.GetSignal(rule->Channel) == 0)
            throw TCliUsageError(QStringLiteral("--trigger %1: digital channel %2 logs nothing; give it a "
                                                "signal with --channel %2=SIGNAL")
                                     .arg(text)
                                     .arg(rule->Channel + 1));
        r.triggers.Triggers.push_back(*rule);
    }
    r.triggers.Capture = options.isSet(QStringLiteral("capture"));
    if (r.triggers.Capture && r.triggers.Triggers.empty())
        throw TCliUsageError(QStringLiteral("--capture needs a --trigger: it records only around triggers"));
    for (const QString& name : {QStringLiteral("pre"), QStringLiteral("post")}) {
        if (options.isSet(name) && !r.triggers.Capture)
            throw TCliUsageError(
                QStringLiteral("--%1 needs --capture: without it every sample is recorded").arg(name));
    }
    r.triggers.PreSeconds = CliNumberOption(options, QStringLiteral("pre"), 0, TTriggerSetup::MaxSeconds,
                                            r.triggers.PreSeconds, false);
    r.triggers.PostSeconds = CliNumberOption(options, QStringLiteral("post"), 0, TTriggerSetup::MaxSeconds,
                                             r.triggers.PostSeconds, false);
    r.eventsFile = options.isSet(QStringLiteral("events")) ? options.value(QStringLiteral("events"))
                                                           : LogEvents::PathFor(r.logFile);
    if (r.eventsFile.isEmpty())
        throw TCliUsageError(QStringLiteral("--events: no file given"));
}

void ReportTriggers(TCliContext& context, const TTriggerSetup& setup)
{
    if (setup.Triggers.empty())
        return;
    QStringList texts;
    for (const TTriggerRule& rule : setup.Triggers)
        texts << QString::fromLatin1(rule.Text());
    context.Progress(
        setup.Capture
            ? QStringLiteral("Triggers %1: recording %2 s before and %3 s after each")
                  .arg(texts.join(QStringLiteral(", ")))
                  .arg(setup.PreSeconds)
                  .arg(setup.PostSeconds)
            : QStringLiteral("Triggers %1: marked as events").arg(texts.join(QStringLiteral(", "))));
}

// The events file is written as the events come, each line flushed, so that a run killed on
// the way keeps its events up to then; at the end it is written again, whole.
void FollowEvents(QFile& file, TLogChart& chart)
{
    // Opened with the first event (the start): a log that does not start leaves no file.
    chart.Events.OnAdded = [&file](const TLogEvent& e) {
        if (!file.isOpen() && !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return; // checked writable before; the file is written at the end all the same
        file.write(e.Line() + "\r\n");
        file.flush();
    };
}

// The events file, and the events one a line on standard output (with the progress when the
// CSV has standard output).
void WriteEvents(TCliContext& context, const TLogRequest& request, TLogChart& chart, bool csvToOutput)
{
    chart.Events.OnAdded = nullptr;
    LogFile::SaveFile(request.eventsFile, chart.Events.Write());
    for (const TLogEvent& e : chart.Events.All()) {
        const QString line = QString::fromLatin1(e.Line());
        if (csvToOutput)
            context.Progress(line);
        else
            context.out << line << Qt::endl;
    }
    if (const std::size_t dropped = chart.Events.Dropped())
        context.err << QStringLiteral("%1 more events were not kept: a log keeps at most %2 gaps and trigger "
                                      "firings")
                           .arg(dropped)
                           .arg(TLogEvents::MaxKept)
                    << Qt::endl;
}

TLogRequest Request(const QCommandLineParser& options)
{
    TLogRequest r;
    r.logFile = options.value(QStringLiteral("log"));
    if (r.logFile.isEmpty())
        throw TCliUsageError(QStringLiteral("--log: no file given"));
    if (options.isSet(QStringLiteral("duration"))) {
        bool ok = false;
        const QString duration = options.value(QStringLiteral("duration"));
        r.seconds = duration.toDouble(&ok);
        if (!ok || !std::isfinite(r.seconds) || r.seconds <= 0 || r.seconds > MaxDurationSeconds)
            throw TCliUsageError(
                QStringLiteral("--duration %1: expected a number of seconds above 0 and at most %2")
                    .arg(duration)
                    .arg(MaxDurationSeconds, 0, 'f', 0));
    }
    r.stats = options.isSet(QStringLiteral("stats"));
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
    TakeTriggers(options, r);
    return r;
}

enum class TLogEnd { TimeUp, Signalled, LineLost, StreamFailed, WriteFailed };

// Runs the events until the time is up (never with 0 seconds), a quit signal came, the line went
// down, the samples stopped coming (why says how then) or the log file took no more of them;
// meanwhile the settled samples go to the log file every RecordIntervalMs.
TLogEnd RunFor(TInstrument& instrument, TLogSampler& sampler, TLogRecorder& recorder, double seconds,
               const bool& signalled, QString* why)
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
    QElapsedTimer elapsed, sinceRecord;
    elapsed.start();
    sinceRecord.start();
    const auto ms = static_cast<qint64>(seconds * 1000);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (sinceRecord.elapsed() >= RecordIntervalMs) {
            sinceRecord.start();
            if (!recorder.Record(sampler.SettleSamples()))
                return finish(TLogEnd::WriteFailed);
            // A slow disk may have held the events up: the replies that came meanwhile are
            // taken in before the stream is judged silent.
            if (!signalled)
                return;
        }
        if (signalled)
            finish(TLogEnd::Signalled);
        else if (ms > 0 && elapsed.elapsed() >= ms)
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
    LogFile::CheckWritable(request.eventsFile);
    if (!context.Connect())
        return 1;
    TInstrument& instrument = context.instrument;
    TCommandLink& link = instrument.Link();

    TSettingsModel settings;
    TConsoleHost(link, settings, context.progress).ReadOrFail();

    TLogChart chart;
    QFile eventsFile(request.eventsFile);
    FollowEvents(eventsFile, chart);
    TLogSampler sampler(link, chart);
    sampler.Choices = [&request] { return request.choices; };
    sampler.Settings = [&settings]() -> const TdataM90& { return settings.Working; };
    sampler.Triggers = [&request] { return request.triggers; };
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

    chart.Title = request.comment;
    // From here on a quit signal ends the log as the time running out does, and one during
    // the writing waits for it.
    bool signalled = false;
    const TQuitSignals quit([&signalled] { signalled = true; });
    // The old file is replaced only once the output format is set (a log that could not start
    // keeps it) and before the first sample comes (making it, on a slow disk, takes a while).
    std::optional<TLogRecorder> recorder;
    bool started = false;
    try {
        started = sampler.Start([&] { recorder.emplace(request.logFile, chart); });
    } catch (const kx::ViewerError&) {
        leaveLogMode();
        throw;
    }
    if (!started) {
        leaveLogMode();
        if (link.Lost() || !link.Connected())
            throw kx::ViewerError(kx::ConnectionLostText());
        throw kx::ViewerError(QStringLiteral("Logging not started: %1").arg(sampler.Failure()));
    }
    for (const QString& warning : sampler.StartWarnings())
        context.err << warning << Qt::endl;
    const QString how =
        QStringLiteral("%1, %2")
            .arg(QLatin1String(TLogChoices::RateNames[static_cast<std::size_t>(request.choices.RateIndex)]))
            .arg(sampler.HasIOWord() ? QStringLiteral("with IO word") : QStringLiteral("without IO word"));
    context.Progress(
        request.seconds > 0
            ? QStringLiteral("Logging for %1 s (%2); Ctrl+C ends it early...").arg(request.seconds).arg(how)
            : QStringLiteral("Logging (%1) until Ctrl+C, SIGTERM or SIGHUP...").arg(how));
    ReportTriggers(context, request.triggers);
    QString why;
    const TLogEnd end = RunFor(instrument, sampler, *recorder, request.seconds, signalled, &why);
    if (end == TLogEnd::LineLost) {
        sampler.Disconnected();
    } else {
        sampler.Stop();
        link.WaitTicks(5); // lets "STP;" go out
    }
    leaveLogMode();
    const bool recorded = recorder->Record(sampler.SettleSamples());

    // Written piece by piece: a long run's CSV is never held whole.
    if (csvToOutput) {
        LogFile::WriteCsv(chart, [&context](const QByteArray& piece) { return context.ToOutput(piece); });
        context.out.flush();
    } else if (!request.csvFile.isEmpty()) {
        LogFile::SaveCsvFile(request.csvFile, chart);
    }
    const TSampleStore& store = chart.Store;
    const std::size_t n = store.Count();
    // With the CSV on standard output, the count goes with the progress and the statistics to
    // standard error (which --quiet leaves alone).
    if (recorded) {
        const double span = n == 0 ? 0 : store.Time(n - 1);
        const QString written = QStringLiteral("%1 samples over %2 s written to %3")
                                    .arg(n)
                                    .arg(span, 0, 'f', 2)
                                    .arg(request.logFile);
        if (csvToOutput)
            context.Progress(written);
        else
            context.out << written << Qt::endl;
    }
    if (request.stats) {
        QTextStream& to = csvToOutput ? context.err : context.out;
        to << StatisticsText(WeightStatistics(store, 0, n), chart.UnitsName, store.WeightDecimals);
        to.flush();
    }
    WriteEvents(context, request, chart, csvToOutput);
    if (!recorded)
        throw kx::ViewerError(recorder->Error());
    if (end == TLogEnd::LineLost)
        throw kx::ViewerError(kx::ConnectionLostText());
    if (end == TLogEnd::StreamFailed)
        throw kx::ViewerError(QStringLiteral("Logging stopped: %1").arg(why));
    return 0;
}

QList<QCommandLineOption> TriggerOptions()
{
    return {
        QCommandLineOption(
            QStringLiteral("trigger"),
            QStringLiteral("--log: an event each time EXPR fires: weight>N, weight<N, rate>N "
                           "(units a second), motion, motion-end or chN (channel N changes); a "
                           "dead band after ~, as in weight>1500~20. Repeatable."),
            QStringLiteral("EXPR")),
        QCommandLineOption(QStringLiteral("capture"),
                           QStringLiteral("--log: record only the samples around each trigger (see --pre and "
                                          "--post).")),
        QCommandLineOption(QStringLiteral("pre"),
                           QStringLiteral("--capture: seconds kept before each trigger, at most 600 (default "
                                          "5)."),
                           QStringLiteral("S")),
        QCommandLineOption(QStringLiteral("post"),
                           QStringLiteral("--capture: seconds kept after each trigger, at most 600 (default "
                                          "5)."),
                           QStringLiteral("S")),
        QCommandLineOption(QStringLiteral("events"),
                           QStringLiteral("--log: write the events into FILE (default: the log file with "
                                          ".events added)."),
                           QStringLiteral("FILE")),
    };
}

} // namespace

TCliVerb CliLogVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("log");
    verb.options
        << QCommandLineOption(QStringLiteral("log"),
                              QStringLiteral("Log the weight and the digital channels into FILE, written "
                                             "as they come, until Ctrl+C, SIGTERM, SIGHUP or --duration."),
                              QStringLiteral("FILE"))
        << QCommandLineOption(
               QStringLiteral("duration"),
               QStringLiteral("--log: how long to log, in seconds, at most 2592000 (Ctrl+C, "
                              "SIGTERM or SIGHUP end earlier). Without it, until one of them."),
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
                              QStringLiteral("FILE"))
        << QCommandLineOption(QStringLiteral("stats"),
                              QStringLiteral("--log: at the end, print the count, mean, standard deviation, "
                                             "minimum, maximum and peak to peak of the weights."));
    verb.options << TriggerOptions();
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("log")); };
    verb.run = RunLog;
    return verb;
}
