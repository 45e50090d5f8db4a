/*
 * Runs one command-line verb from start to exit code. RunCliVerb picks the application, and
 * RunCliVerbUnder builds the output, configuration, traffic log and instrument, hands them to the
 * verb as a TCliContext and turns whatever goes wrong into one line on standard error. Verbs
 * report failure by throwing, and CliFailureOf is where exceptions become exit codes. A verb that
 * needs the instrument calls Connect on its context, which waits in a local event loop until the
 * instrument has answered or the attempt has failed. Standard output is checked last, because a
 * lost result must not count as success.
 */
#include "CliRunner.h"

#include "AppPaths.h"
#include "CEVersionInfo.h"
#include "CliDialogs.h"
#include "CliTargets.h"
#include "CliVerbs.h"
#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CommandLine.h"
#include "IOIface.h"
#include "Instrument.h"
#include "TrafficLog.h"
#include "dmViewer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>

std::optional<TCliFailure> CliFailureOf(const std::function<void()>& action)
{
    // The order of the handlers matters: TCliUsageError is itself a ViewerError, so caught second
    // it would end with code 1 instead of 2.
    try {
        action();
    } catch (const TCliUsageError& e) {
        return TCliFailure{e.message(), 2};
    } catch (const kx::ViewerError& e) {
        return TCliFailure{e.message(), 1};
    } catch (const std::exception& e) {
        return TCliFailure{QString::fromLocal8Bit(e.what()), 1};
    }
    return std::nullopt;
}

TCliOutput::TCliOutput()
{
#ifdef Q_OS_UNIX
    // A reader that went away (a pipe into head) makes a write fail, instead of ending the
    // program before it can say so.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Written straight to the descriptor: each failed write is seen at once, none waits in a
    // buffer of the C library.
    std::fflush(stdout);
    // DontCloseHandle leaves the process's standard output open when FFile is destroyed.
    FFile.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    FStream.setDevice(&FFile);
}

std::optional<TCliFailure> TCliOutput::Finish()
{
    // Text may still wait in the stream's buffer, so it is flushed before the two states are read.
    // Otherwise a failure of the last write would go unseen.
    FStream.flush();
    if (FStream.status() == QTextStream::Ok && FFile.error() == QFileDevice::NoError)
        return std::nullopt;
    return TCliFailure{QStringLiteral("Cannot write to standard output: %1").arg(FFile.errorString()), 1};
}

namespace
{

// Where the progress of a --quiet run goes: nowhere.
class TDiscard final : public QIODevice
{
public:
    // Opened at once, because QIODevice refuses writes to a device that is not open.
    TDiscard() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Claims that the whole block was taken, so the text stream above it sees no write error.
    qint64 writeData(const char*, qint64 size) override { return size; }
};

} // namespace

TCliContext::TCliContext(TInstrument& instrument, const QCommandLineParser& options, TdatViewer& config,
                         const TConnectTarget* target, bool yes, QTextStream& out, QTextStream& err,
                         QTextStream& progress)
    : instrument(instrument), options(options), config(config), yes(yes), out(out), err(err),
      progress(progress), FTarget(target)
{
}

QString TCliContext::FailureText(const TCommandLink& link)
{
    return link.LastResult() == TTransactResult::NoAnswer
               ? QStringLiteral("Instrument Not Responding")
               : kx::DescribeFailure(link.LastCommand(), link.LastResult());
}

// The stream buffers, so false may come with a later piece than the one that was lost. Once the
// status is bad it stays so for the pieces that follow.
bool TCliContext::ToOutput(const QByteArray& piece)
{
    out << QString::fromLatin1(piece);
    return out.status() == QTextStream::Ok;
}

void TCliContext::Progress(const QString& text)
{
    progress << text << Qt::endl;
}

// Opens the line and waits for the first enquiry to end. Returns true when the instrument has
// answered and throws a ViewerError otherwise. A call on a finished connection returns true at
// once, without opening the line again.
bool TCliContext::Connect()
{
    if (instrument.Connected() && !instrument.Connecting())
        return true;
    const TComSettings values =
        FTarget ? TCommandLine::ConnectValues(config, *FTarget) : ReadComSettings(config);
    // The time-out of the kind of line used, whatever kind the configuration names.
    instrument.SetResponseTimeout(config.ResponseTimeoutFor(values.Tcp));

    // The loop is the context object of the connections and of the timer. They end with it when
    // Connect returns or throws, so no later signal can reach the locals that the handlers capture
    // by reference.
    QEventLoop loop;
    bool ended = false, lost = false;
    QString failure; // the transport's reason, when it could not open the line
    // The flag is needed beside quit: a signal raised inside instrument.Connect comes before exec,
    // where quit has no effect, and the loop would then run until the timer.
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    QObject::connect(&instrument, &TInstrument::Enquired, &loop, [&] {
        lost = !instrument.Connected();
        end();
    });
    QObject::connect(&instrument, &TInstrument::ConnectedChanged, &loop, [&](bool connected) {
        if (!connected) {
            lost = true;
            end();
        }
    });
    // The first reason is kept, as later ones may be mere consequences. While the instrument is
    // still connecting, the wait goes on.
    QObject::connect(&instrument, &TInstrument::TransportFailed, &loop, [&](const QString& text) {
        if (failure.isEmpty())
            failure = text;
        if (!instrument.Connecting())
            end();
    });
    // Armed before Connect, so the time spent in that call counts towards the limit. When it
    // fires, neither lost nor failure is set by it, which leads to the "No connection" text below.
    QTimer::singleShot(ConnectWaitMs, &loop, end);

    instrument.Connect(values);
    Progress(QStringLiteral("Connecting to %1").arg(instrument.Link().Transport()->Description()));
    if (!ended)
        loop.exec();
    // The state of the instrument decides here, not the signal that ended the wait. An open line
    // with a silent instrument is a failure too, told by FailureText.
    if (instrument.Connected() && !instrument.Connecting()) {
        if (instrument.Answered())
            return true;
        throw kx::ViewerError(FailureText(instrument.Link()));
    }
    // The transport's own reason comes before the general text: an attempt that set both failure
    // and lost reports the reason.
    if (!failure.isEmpty())
        throw kx::ViewerError(failure);
    if (lost)
        throw kx::ViewerError(kx::ConnectionLostText());
    throw kx::ViewerError(
        QStringLiteral("No connection to %1").arg(instrument.Link().Transport()->Description()));
}

namespace
{

TCliFontRunner FontRunner = nullptr;

} // namespace

void SetCliFontRunner(TCliFontRunner runner)
{
    FontRunner = runner;
}

int RunCliVerbUnder(const std::optional<TCliFailure>& eventFailure, const TCommandLine& line)
{
    QCoreApplication::setApplicationName(QStringLiteral("KX7300 Viewer"));
    QCoreApplication::setApplicationVersion(TCEVersionInfo().FileVersion());
    TCliOutput out;
    QTextStream err(stderr);
    TDiscard discard;
    QTextStream silent(&discard);
    QTextStream& progress = line.quiet ? silent : err;
    TCliDialogs dialogs(err, line.yes);

    int code = 1;
    // Configuration, log and instrument live inside the action, so they are gone before the
    // failure is printed. The log is declared before the instrument and therefore outlives the
    // link it is attached to.
    std::optional<TCliFailure> failure = CliFailureOf([&] {
        TdatViewer config(kx::AppPaths::ConfigFileForRun(line.configFile));
        // A configuration problem is told but does not end the run.
        if (!config.LoadProblem().isEmpty())
            err << config.LoadProblem() << Qt::endl;
        TTrafficLog trafficLog;
        TInstrument instrument;
        trafficLog.Attach(instrument.Link());
        if (config.CommsLoggingEnabled())
            trafficLog.StartTrafficLog(QString::fromLatin1(config.CommsLoggingFile()));
        TCliContext context(instrument, line.Parser(), config, line.connect ? &*line.connect : nullptr,
                            line.yes, out.Stream(), err, progress);
        code = CliTargets::RunVerb(context, line);
        instrument.Disconnect();
    });
    // The verb's own failure takes precedence. eventFailure is a reference, so it is read here
    // with whatever an event handler stored while the verb ran.
    if (!failure)
        failure = eventFailure;
    // A result that did not reach standard output (a full disk, a closed pipe) is no success.
    const std::optional<TCliFailure> unwritten = out.Finish();
    // Replaces a success and nothing else: a verb that returned 1 keeps its code, and no second
    // complaint about the output is added.
    if (!failure && code == 0)
        failure = unwritten;
    if (failure) {
        err << failure->text << Qt::endl;
        return failure->code;
    }
    return code;
}

int RunCliVerb(int& argc, char** argv, const TCommandLine& line)
{
    if (line.verb->needsFonts && FontRunner)
        return FontRunner(argc, argv, line);
    TCliApplication<QCoreApplication> app(argc, argv);
    // app.failure is still empty here. It is passed by reference, and notify fills it during the
    // verb's waits.
    return RunCliVerbUnder(app.failure, line);
}
