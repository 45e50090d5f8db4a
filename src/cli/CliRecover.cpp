// --recover [RECORDING [OUT]]: turns a recording that the window left unsaved into a log file,
// written to OUT (its events beside it) or to standard output (no OUT, or "-"). Without
// RECORDING, lists the unfinished recordings of the window's recordings folder. Connects to
// nothing; the recording is left as it is.
#include "AppPaths.h"
#include "CliVerbs.h"
#include "LogChart.h"
#include "LogEvents.h"
#include "LogFile.h"
#include "Recording.h"
#include "dmViewer.h"

#include <QDir>

namespace
{

const QString StandardOutput = QStringLiteral("-");

// Writes one tab-separated line for each recording to standard output: path, local start time,
// record count. The closing total goes to Progress, so a script that reads the list does not meet
// it. An empty folder prints no list and still returns 0.
int ListRecordings(TCliContext& context)
{
    const QString folder = kx::AppPaths::ForRunningProgram().RecordingsFolder(context.config.FileName());
    const QStringList found = Recording::Unfinished(folder);
    for (const QString& path : found) {
        // A recording whose header cannot be read stays in the list with "unreadable" in place of
        // its start, so the user learns that the file exists.
        const std::optional<Recording::THeader> header = Recording::ReadHeader(path);
        context.out << QDir::toNativeSeparators(path) << '\t'
                    << (header ? header->Start.toLocalTime().toString(Qt::ISODate)
                               : QStringLiteral("unreadable"))
                    << '\t' << Recording::RecordCount(path) << Qt::endl;
    }
    context.Progress(
        QStringLiteral("%1 unfinished in %2").arg(found.size()).arg(QDir::toNativeSeparators(folder)));
    return 0;
}

int RunRecover(TCliContext& context)
{
    const QStringList arguments = context.options.positionalArguments();
    if (arguments.isEmpty())
        return ListRecordings(context);
    if (arguments.size() > 2)
        throw TCliUsageError(
            QStringLiteral("--recover: RECORDING and OUT at most, not \"%1\"").arg(arguments.join(' ')));
    // A missing OUT takes the default, so "--recover rec" and "--recover rec -" follow the same
    // path from here on.
    const QString out = arguments.value(1, StandardOutput);
    // Tested before the recording is loaded, so a destination that cannot be written ends the run
    // before any recovery work.
    if (out != StandardOutput)
        LogFile::CheckWritable(out);
    TLogChart chart;
    // Load fills the chart and returns the tallies of what it kept and what it had to leave out.
    // The chart feeds the writers below, the tallies feed the closing message.
    const Recording::TLoaded loaded = Recording::Load(arguments.first(), chart);
    if (out == StandardOutput) {
        // The log goes out piece by piece. ToOutput answers each piece with the state of the
        // stream, which lets the writer learn of a failed output.
        LogFile::WriteLogFile(chart, [&context](const QByteArray& piece) { return context.ToOutput(piece); });
        // The text stream buffers, so the log is pushed out before the closing message is written
        // to its own stream.
        context.out.flush();
    } else {
        LogFile::SaveLogFile(out, chart);
        LogEvents::SaveBeside(out, chart.Events);
    }
    // The message starts with the sample count and grows by one clause for each tally that is not
    // zero. With 500 samples, no events and 2 skipped records it reads "500 samples recovered from
    // a log started ...; 2 unreadable records skipped".
    QString told = QStringLiteral("%1 samples recovered from a log started %2")
                       .arg(loaded.Samples)
                       .arg(loaded.Header.Start.toLocalTime().toString(Qt::ISODate));
    if (loaded.Events > 0)
        told += out == StandardOutput
                    ? QStringLiteral("; its %1 events are left out on standard output").arg(loaded.Events)
                    : QStringLiteral("; its %1 events in %2")
                          .arg(loaded.Events)
                          .arg(QDir::toNativeSeparators(LogEvents::PathFor(out)));
    if (!loaded.EventsFailure.isEmpty())
        told += QStringLiteral("; its events could not be read: %1").arg(loaded.EventsFailure);
    if (loaded.Skipped > 0)
        told += QStringLiteral("; %1 unreadable records skipped").arg(loaded.Skipped);
    if (loaded.TornBytes > 0)
        told += QStringLiteral("; a last record cut short (%1 bytes) dropped").arg(loaded.TornBytes);
    context.Progress(told);
    return 0;
}

} // namespace

TCliVerb CliRecoverVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("recover");
    verb.options << QCommandLineOption(
        QStringLiteral("recover"),
        QStringLiteral(
            "Turn RECORDING (given after the options), a log the window recorded and did not "
            "save, into a log file: OUT (with its events in OUT.events), or standard output without "
            "OUT or with -. Without "
            "RECORDING, list the unfinished recordings (path, start, records). Connects to "
            "nothing; the recording is left as it is."));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("recover")); };
    verb.run = RunRecover;
    // The option itself takes no value: RECORDING and OUT arrive as positional arguments, which
    // RunRecover counts and checks.
    verb.takesArguments = true;
    return verb;
}
