// --read-settings, --write-settings and --report: the settings workflows without a window.
#include "CliVerbs.h"
#include "ConsoleHost.h"
#include "Instrument.h"
#include "SettingsCommands.h"
#include "SettingsHistory.h"
#include "SettingsModel.h"
#include "dmViewer.h"

#include <QTextStream>

namespace
{

// An option that was not given yields an empty string, the same as one given with empty text, so
// the isEmpty checks of the verbs cover both.
QString Value(const TCliContext& context, const char* option)
{
    return context.options.value(QLatin1String(option));
}

// "-" takes the passcode from the first line of standard input, which keeps it out of the
// process list and the shell's history, where every user of the machine could read it.
QString PasscodeValue(const TCliContext& context)
{
    const QString value = Value(context, "passcode");
    if (value != QLatin1String("-"))
        return value;
    // Trimming drops blanks around the digits and a carriage return left by a Windows line end,
    // before the digits are checked. At the end of input the result is empty.
    QTextStream in(stdin);
    return in.readLine().trimmed();
}

} // namespace

TCliVerb CliReadSettingsVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("read-settings");
    verb.options << QCommandLineOption(
        QStringLiteral("read-settings"),
        QStringLiteral("Read every setting of the indicator and save them to FILE "
                       "(a .qis settings file); - writes them to standard output."),
        QStringLiteral("FILE"));
    verb.wants = [](const QCommandLineParser& parsed) {
        return parsed.isSet(QStringLiteral("read-settings"));
    };
    verb.run = [](TCliContext& context) {
        const QString path = Value(context, "read-settings");
        // Refused before Connect, so a usage error (exit code 2) does not touch the instrument.
        if (path.isEmpty())
            throw TCliUsageError(QStringLiteral("--read-settings: no file given"));
        if (!context.Connect())
            return 1;
        // The model starts fresh for each run. The host and ReadSettings are given the same one,
        // so it has to outlive both.
        TSettingsModel settings;
        TConsoleHost host(context.instrument.Link(), settings, context.progress);
        // Settings, errors and progress go to three separate streams. With FILE as "-" the
        // settings on standard output therefore stay free of progress lines, which go to standard
        // error or, in a quiet run, nowhere. The returned number becomes the exit code.
        return SettingsCommands::ReadSettings(host, settings, path,
                                              {context.out, context.err, context.progress});
    };
    return verb;
}

TCliVerb CliWriteSettingsVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("write-settings");
    verb.options
        << QCommandLineOption(QStringLiteral("write-settings"),
                              QStringLiteral("Write the settings of FILE (a .qis settings file; - reads it "
                                             "from standard input) to the indicator: only those it "
                                             "does not hold already."),
                              QStringLiteral("FILE"))
        << QCommandLineOption(QStringLiteral("passcode"),
                              QStringLiteral("With --write-settings: the indicator's passcode (up to six "
                                             "digits), for changes of the build settings; - reads it "
                                             "from standard input, out of sight of other users."),
                              QStringLiteral("DIGITS"))
        << QCommandLineOption(QStringLiteral("dry-run"),
                              QStringLiteral("With --write-settings: print the setting commands that "
                                             "would be written, and write none."))
        << CliNoBackupOption()
        << QCommandLineOption(QStringLiteral("keep-identity"),
                              QStringLiteral("With --write-settings: leave the indicator's identity (unit "
                                             "name, address, DHCP, IP address, mask, gateway, host name) "
                                             "as it is; only the other settings of FILE are written."))
        << QCommandLineOption(QStringLiteral("verify"),
                              QStringLiteral("With --write-settings: read every setting back after the "
                                             "write and name each one the indicator does not hold as "
                                             "written (exit code 1 then)."));
    verb.wants = [](const QCommandLineParser& parsed) {
        return parsed.isSet(QStringLiteral("write-settings"));
    };
    // Everything that can be judged without the instrument comes first: the path, the passcode,
    // then the content of the file. The line is opened after that, so a mistake on the command
    // line costs no connection.
    verb.run = [](TCliContext& context) {
        const QString path = Value(context, "write-settings");
        if (path.isEmpty())
            throw TCliUsageError(QStringLiteral("--write-settings: no file given"));
        // Stays without a value when --passcode is absent, which differs from a passcode that is
        // given but empty: the latter goes through the digit check below.
        std::optional<QByteArray> passcode;
        if (context.options.isSet(QStringLiteral("passcode"))) {
            // Standard input can serve one reader. With "--write-settings - --passcode -" the
            // passcode would swallow the first line of the settings, and its buffered stream could
            // read ahead beyond that, so the pair is refused before anything is read.
            if (path == QLatin1String("-") && Value(context, "passcode") == QLatin1String("-"))
                throw TCliUsageError(
                    QStringLiteral("--passcode -: standard input already carries the settings file"));
            // Only digits: anything else would travel inside the command to the indicator.
            const QString digits = PasscodeValue(context);
            if (!SettingsCommands::IsPasscode(digits))
                throw TCliUsageError(QStringLiteral("--passcode: expected one to six digits"));
            passcode = digits.toLatin1();
        }
        // Read in full before Connect, so an exception raised over the file ends the run while the
        // line is still closed.
        const QList<QByteArray> lines = SettingsCommands::ReadSettingsFile(path);
        if (!context.Connect())
            return 1;
        TSettingsModel settings;
        TConsoleHost host(context.instrument.Link(), settings, context.progress);
        // Set before WriteSettings runs, since the host is handed over to it there.
        host.Passcode = passcode;
        // Built even when no backup is wanted, because its address is what WriteSettings receives.
        // As a local of this function it stays alive for the whole call.
        const TSettingsHistory history = CliHistory(context);
        // The option is phrased as a negative, so backing up is the default. With --no-backup a
        // null pointer is passed in place of the history.
        const bool backup = !context.options.isSet(QStringLiteral("no-backup"));
        // The last braces hold two plain flags told apart by position alone: keep-identity first,
        // verify second. Swapped, they would still compile, and --verify would then act as
        // --keep-identity. The dry-run flag travels separately, and the returned number is the
        // exit code.
        return SettingsCommands::WriteSettings(context.instrument.Link(), host, settings, lines, path,
                                               context.options.isSet(QStringLiteral("dry-run")),
                                               {context.out, context.err, context.progress},
                                               backup ? &history : nullptr, context.config.DecimalPointChar(),
                                               {context.options.isSet(QStringLiteral("keep-identity")),
                                                context.options.isSet(QStringLiteral("verify"))});
    };
    return verb;
}

TCliVerb CliReportVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("report");
    verb.options << QCommandLineOption(
                        QStringLiteral("report"),
                        QStringLiteral("Print the settings report of FILE (a .qis settings file; - reads "
                                       "it from standard input); no indicator needed."),
                        QStringLiteral("FILE"))
                 << QCommandLineOption(
                        QStringLiteral("pdf"),
                        QStringLiteral("With --report: write the report to OUT as a PDF instead; - "
                                       "writes the PDF to standard output."),
                        QStringLiteral("OUT"));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("report")); };
    // Works from the file alone: Connect is not called, so no line is opened and no instrument has
    // to be present.
    verb.run = [](TCliContext& context) {
        const QString path = Value(context, "report");
        if (path.isEmpty())
            throw TCliUsageError(QStringLiteral("--report: no file given"));
        // Without --pdf the second argument is empty. The decimal point character comes from the
        // configuration, as it does for --write-settings.
        return SettingsCommands::Report(path, Value(context, "pdf"), context.config.DecimalPointChar(),
                                        {context.out, context.err, context.progress});
    };
    // RunCliVerb reads this flag before it creates an application, since the kind of application
    // cannot be changed afterwards. It belongs to the verb and not to --pdf, so a plain text
    // report takes the same route.
    verb.needsFonts = true;
    return verb;
}
