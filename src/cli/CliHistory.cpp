// --diff and --history: the difference between settings records, and the backups kept of
// every unit; and the options the verbs that change an indicator or print for machines share.
#include "AppPaths.h"
#include "CliVerbs.h"
#include "ConsoleHost.h"
#include "Instrument.h"
#include "SettingsCommands.h"
#include "SettingsDiff.h"
#include "SettingsHistory.h"
#include "SettingsModel.h"
#include "dmViewer.h"

namespace
{

const QString kJson = QStringLiteral("json");

// As diff(1): 0 equal, 1 different, 2 trouble; so every failure, a usage error or not, is 2.
int DiffRun(TCliContext& context)
{
    // The option checks are inside the try as well, because 1 already means "different" here and a
    // failure must not end with that code.
    try {
        const QString first = context.options.value(QStringLiteral("diff"));
        const QStringList more = context.options.positionalArguments();
        if (first.isEmpty())
            throw TCliUsageError(QStringLiteral("--diff: no file given"));
        if (more.size() > 1)
            throw TCliUsageError(QStringLiteral("--diff: at most two files, not \"%1\"").arg(more[1]));
        const bool json = context.options.isSet(kJson);
        const char separator = context.config.DecimalPointChar();
        const SettingsCommands::TStreams io{context.out, context.err, context.progress};
        // This file is read in both forms of the verb, before any connection is made. Its role
        // differs: in --diff A B it is the base that B changes, while in --diff A it is the change
        // and the indicator's settings are the base.
        const QList<QByteArray> lines = SettingsCommands::ReadSettingsFile(first);
        if (!more.isEmpty()) {
            // Two files: the second written over what the first holds.
            const QList<QByteArray> second = SettingsCommands::ReadSettingsFile(more[0]);
            // A settings file holds lines and not a record, so the first file's lines are laid
            // over a default record to give Diff its base.
            return SettingsCommands::Diff(WithFileLines(TdataM90(), lines), second, json, separator, io);
        }
        context.Connect();
        TSettingsModel settings;
        TConsoleHost host(context.instrument.Link(), settings, context.progress);
        host.ReadOrFail();
        // Diff's result is the exit code, so it is passed on unchanged.
        return SettingsCommands::Diff(settings.Working, lines, json, separator, io);
    } catch (const kx::ViewerError& e) {
        // The exception ends here, so its message has to be printed here too.
        context.err << e.message() << Qt::endl;
        return 2;
    }
}

int HistoryRun(TCliContext& context)
{
    const QStringList serial = context.options.positionalArguments();
    if (serial.size() > 1)
        throw TCliUsageError(
            QStringLiteral("--history: one serial number at most, not \"%1\"").arg(serial[1]));
    // value(0) is an empty string when no serial number was given, which asks for the list of
    // units instead of one unit's backups.
    return SettingsCommands::History(CliHistory(context), serial.value(0), context.options.isSet(kJson),
                                     {context.out, context.err, context.progress});
}

} // namespace

QCommandLineOption CliNoBackupOption()
{
    // The name must match the text that RestoreCal looks up. A flag without a value, it is off
    // unless given.
    return QCommandLineOption(QStringLiteral("no-backup"),
                              QStringLiteral("With --write-settings or --restore-cal: change the indicator "
                                             "without first keeping what it holds in its history."));
}

TSettingsHistory CliHistory(const TCliContext& context)
{
    // The folder depends on the configuration's file name. --history and --restore-cal both come
    // through here, so under one configuration the list shows the folder that a restore writes its
    // backups to.
    return TSettingsHistory(kx::AppPaths::ForRunningProgram().HistoryFolder(context.config.FileName()));
}

TCliVerb CliDiffVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("diff");
    // An option takes one value per use, so in --diff A.qis B.qis the second file arrives as a
    // positional argument. That is why takesArguments is set below.
    verb.options << QCommandLineOption(
        QStringLiteral("diff"),
        QStringLiteral("Show what writing FILE (a .qis settings file) would change in the "
                       "indicator's settings; with a second file after it (--diff A.qis "
                       "B.qis), what B changes from A, without an indicator. Exit code 0 "
                       "when nothing differs, 1 when something does, 2 on an error."),
        QStringLiteral("FILE"));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("diff")); };
    verb.run = &DiffRun;
    verb.takesArguments = true;
    return verb;
}

TCliVerb CliHistoryVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("history");
    // Declared without a value name because the serial number may be left out. A value, once
    // declared, would be required.
    verb.options << QCommandLineOption(
        QStringLiteral("history"),
        QStringLiteral("List the units whose backups are kept (serial number, backups, "
                       "latest, folder), or with a serial number after it the backups of "
                       "that unit (path, date, kind); no indicator needed."));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("history")); };
    verb.run = &HistoryRun;
    verb.takesArguments = true;
    return verb;
}
