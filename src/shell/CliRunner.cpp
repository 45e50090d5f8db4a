/*
 * Runs one verb from start to exit code without a window. RunCliVerb picks the kind of
 * application, and RunCliVerbIn builds the configuration, traffic log and instrument and hands
 * them to the verb in a TCliContext. The verb calls Connect() on that context when it needs the
 * indicator. Failures travel as exceptions and become exit codes in RunCliVerbIn; those thrown
 * inside event handlers are stored by the application object and looked at after the verb has
 * returned.
 */
#include "CliRunner.h"

#include "AppPaths.h"
#include "CEVersionInfo.h"
#include "CliDialogs.h"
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
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace
{

// An error that escapes an event handler (a slot run inside one of the verb's waits) fails
// the run instead of ending the program.
template <class TApplication> class TCliApplication final : public TApplication
{
public:
    using TApplication::TApplication;
    std::optional<QString> failure;

    // Qt doesn't support exceptions passing through its event loop, so they stop here. The event
    // counts as not handled and the loop goes on; RunCliVerbIn reads the stored text later.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return TApplication::notify(receiver, event);
        } catch (const kx::ViewerError& e) {
            Fail(e.message());
        } catch (const std::exception& e) {
            Fail(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

private:
    void Fail(const QString& text)
    {
        // The first failure is kept, as later ones may just follow from it.
        if (!failure)
            failure = text;
    }
};

} // namespace

// The target is kept as a pointer, null without --connect, so the command line it points into must
// outlive the context.
TCliContext::TCliContext(TInstrument& instrument, const QCommandLineParser& options, TdatViewer& config,
                         const TConnectTarget* target, bool yes, QTextStream& out, QTextStream& err)
    : instrument(instrument), options(options), config(config), yes(yes), out(out), err(err), FTarget(target)
{
}

void TCliContext::Progress(const QString& text)
{
    err << text << Qt::endl;
}

// Returns true when the indicator is connected and has answered, and throws ViewerError with the
// reason otherwise. An instrument already connected is used as it is.
bool TCliContext::Connect()
{
    if (instrument.Connected() && !instrument.Connecting())
        return true;
    const TComSettings values =
        FTarget ? TCommandLine::ConnectValues(config, *FTarget) : ReadComSettings(config);
    // The time-out of the kind of line used, whatever kind the configuration names.
    instrument.SetResponseTimeout(config.ResponseTimeoutFor(values.Tcp));

    QEventLoop loop;
    bool ended = false, lost = false;
    QString failure; // the transport's reason, when it could not open the line
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    // The end of the enquiry ends the wait with or without an answer; Answered() tells the two
    // apart below.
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
    // Keeps the first reason given. While the instrument is still connecting the wait goes on, so
    // a failure report alone doesn't end it then.
    QObject::connect(&instrument, &TInstrument::TransportFailed, &loop, [&](const QString& text) {
        if (failure.isEmpty())
            failure = text;
        if (!instrument.Connecting())
            end();
    });
    // Upper limit of the wait. The loop is the timer's context, so a timer still pending when this
    // method returns does nothing.
    QTimer::singleShot(ConnectWaitMs, &loop, end);

    instrument.Connect(values);
    Progress(QStringLiteral("Connecting to %1").arg(instrument.Link().Transport()->Description()));
    // The signals may already have come during Connect(). Calling quit() on a loop not yet running
    // has no effect on a later exec(), hence the check of ended.
    if (!ended)
        loop.exec();
    if (instrument.Connected() && !instrument.Connecting()) {
        if (instrument.Answered())
            return true;
        const TCommandLink& link = instrument.Link();
        throw kx::ViewerError(link.LastResult() == TTransactResult::NoAnswer
                                  ? QStringLiteral("Instrument Not Responding")
                                  : kx::DescribeFailure(link.LastCommand(), link.LastResult()));
    }
    // The most specific reason goes first: the transport's own text, then a lost line, then the
    // general message, which also covers a wait that timed out.
    if (!failure.isEmpty())
        throw kx::ViewerError(failure);
    if (lost)
        throw kx::ViewerError(kx::ConnectionLostText());
    throw kx::ViewerError(
        QStringLiteral("No connection to %1").arg(instrument.Link().Transport()->Description()));
}

namespace
{

template <class TApplication> int RunCliVerbIn(int& argc, char** argv, const TCommandLine& line)
{
    TCliApplication<TApplication> app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KX7300 Viewer"));
    QCoreApplication::setApplicationVersion(TCEVersionInfo().FileVersion());
    QTextStream out(stdout);
    QTextStream err(stderr);
    TCliDialogs dialogs(err, line.yes);

    int code = 1;
    try {
        TdatViewer config(kx::AppPaths::ConfigFileForRun(line.configFile));
        TTrafficLog trafficLog;
        TInstrument instrument;
        // Attached and started before the verb runs, so the log is in place when the verb
        // connects.
        trafficLog.Attach(instrument.Link());
        if (config.CommsLoggingEnabled())
            trafficLog.StartTrafficLog(QString::fromLatin1(config.CommsLoggingFile()));
        TCliContext context(instrument, line.Parser(), config, line.connect ? &*line.connect : nullptr,
                            line.yes, out, err);
        code = line.verb->run(context);
        instrument.Disconnect();
    } catch (const TCliUsageError& e) {
        // Comes before the wider handlers so that a usage error gives exit code 2 instead of 1.
        err << e.message() << Qt::endl;
        return 2;
    } catch (const kx::ViewerError& e) {
        err << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return 1;
    }
    // A verb may return 0 although an event handler failed during one of its waits; the run then
    // still ends with 1.
    if (app.failure) {
        err << *app.failure << Qt::endl;
        return 1;
    }
    out.flush();
    return code;
}

} // namespace

int RunCliVerb(int& argc, char** argv, const TCommandLine& line)
{
    // Fonts (for a PDF) need a GUI application, which never needs a display here.
    if (line.verb->needsFonts) {
        // Qt chooses its platform plugin while the GUI application is constructed, so this must be
        // set before that. It replaces a value from the environment.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return RunCliVerbIn<QGuiApplication>(argc, argv, line);
    }
    return RunCliVerbIn<QCoreApplication>(argc, argv, line);
}
