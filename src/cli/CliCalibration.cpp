// --backup-cal FILE and --restore-cal FILE: the calibration backup without a window. Both
// read the indicator's settings first, so the file carries (or is compared with) the
// indicator's identity as the window has it when its Calibration page is open.
#include "CalibrationBackup.h"
#include "CalibrationFrame.h"
#include "CalibrationHost.h"
#include "CliVerbs.h"
#include "ConsoleHost.h"
#include "Instrument.h"
#include "ReadSettingsWorkflow.h"
#include "SettingsHistory.h"
#include "SettingsModel.h"
#include "SettingsWorkflowHost.h"
#include "dmViewer.h"

#include <QFileInfo>
#include <QStringList>
#include <memory>

namespace
{

// The indicator connected and its settings read, and a frame to calibrate in.
struct TCliCalibrationRun {
    explicit TCliCalibrationRun(TCliContext& context)
        : host(context.instrument.Link(), settings, context.progress),
          frame(context.instrument.Link(), settings, host)
    {
        // The separator is looked up through context at each call, so context must outlive the
        // run.
        frame.SetDecimalSeparator([&context] { return context.config.DecimalPointChar(); });
    }
    // None when no connection came up (the reason is on standard error).
    static std::unique_ptr<TCliCalibrationRun> Start(TCliContext& context)
    {
        if (!context.Connect())
            return nullptr;
        // Built in place on the heap: frame is constructed from the neighbouring settings and
        // host, so the pointer is handed out and the members stay where they are.
        auto run = std::make_unique<TCliCalibrationRun>(context);
        // Reading comes before the return, so a caller that gets a run can use settings.Working at
        // once. An exception here frees the run through its unique_ptr.
        run->host.ReadOrFail();
        return run;
    }

    // Members are constructed in the order declared here. host is built from settings, and frame
    // from both, so settings must stay first and frame last.
    TSettingsModel settings;
    TConsoleHost host;
    TCalibrationFrame frame;
};

// One constant for the option's registration in CliRestoreCalVerb and the test in Refusal, so the
// two cannot drift apart.
const QString OtherUnit = QStringLiteral("other-unit");

// The value is tested as well as the option's presence, because an option can be given with an
// empty value. Both verbs call this before they connect, so a usage error costs no connection.
QString FileOption(TCliContext& context, const QString& name)
{
    const QString file = context.options.value(name);
    if (file.isEmpty())
        throw TCliUsageError(QStringLiteral("--%1: no file given").arg(name));
    return file;
}

QString Identity(const TdataM90& record)
{
    return QStringLiteral("%1 (serial number %2, software %3)")
        .arg(QString::fromLatin1(record.UnitName), QString::fromLatin1(record.UnitSerial),
             QString::fromLatin1(record.UnitVersion));
}

int BackupCal(TCliContext& context)
{
    const QString file = FileOption(context, QStringLiteral("backup-cal"));
    const auto run = TCliCalibrationRun::Start(context);
    if (!run)
        return 1;
    // Each entry stands for one block that was not read, which is why the message below counts the
    // saved blocks by subtraction: two failures mean BlockCount - 2 saved.
    const QList<TBlockFailure> failures = TCalibrationBackup(run->frame).Backup(file, false);
    // The window saves an incomplete backup after its warnings too; a script must hear of it.
    if (!failures.isEmpty())
        throw kx::ViewerError(
            QStringLiteral("Backup incomplete: %1 not read (%2); %3 of %4 calibration blocks "
                           "saved to %5")
                .arg(TCalibrationBackup::BlockNames(failures).toLower(),
                     TCalibrationBackup::FailureDetails(failures))
                .arg(TCalibrationBackup::BlockCount - failures.size())
                .arg(TCalibrationBackup::BlockCount)
                .arg(file));
    // Reached with a complete backup. Working was filled by the read in Start, so the identity
    // printed is that of the connected indicator.
    context.out << QStringLiteral("Calibration of %1 saved to %2").arg(Identity(run->settings.Working), file)
                << Qt::endl;
    return 0;
}

// Another unit's calibration: what --other-unit must allow besides --yes.
bool AnotherUnit(TCalDifference difference)
{
    return difference == TCalDifference::IndicatorModel || difference == TCalDifference::SerialNo;
}

// Every difference the options do not accept, in one line; empty when all are accepted.
QString Refusal(const TCliContext& context, const TRestoreFile& file)
{
    QStringList refused;
    bool needOtherUnit = false;
    for (const TCalDifference difference : file.differences) {
        // --yes is needed in each case, and --other-unit alone accepts nothing. With --yes given
        // and both the software version and the serial number different, the first is accepted and
        // the second refused.
        const bool accepted = context.yes && (!AnotherUnit(difference) || context.options.isSet(OtherUnit));
        if (accepted)
            continue;
        refused << TCalibrationBackup::DifferenceText(difference);
        // One refused model or serial number is enough to switch the hint to --yes --other-unit,
        // which covers the other differences as well.
        needOtherUnit = needOtherUnit || AnotherUnit(difference);
    }
    if (refused.isEmpty())
        return {};
    return QStringLiteral("%1 in %2: nothing sent; %3")
        .arg(refused.join(QStringLiteral("; ")), file.name,
             needOtherUnit ? QStringLiteral("--yes --other-unit restores another unit's calibration")
                           : QStringLiteral("--yes restores it all the same"));
}

int RestoreCal(TCliContext& context)
{
    const QString file = FileOption(context, QStringLiteral("restore-cal"));
    // Checked before connecting, so a mistyped path or a folder ends the run without touching the
    // indicator.
    if (!QFileInfo(file).isFile())
        throw kx::ViewerError(QStringLiteral("Cannot open %1").arg(file));
    const auto run = TCliCalibrationRun::Start(context);
    if (!run)
        return 1;
    TCalibrationBackup backup(run->frame);
    // Everything that can stop the restore is decided before the first block goes out.
    const TRestoreFile restore = backup.ReadRestoreFile(file);
    // The file's differences are known only after the indicator has been read, so this refusal
    // comes after the connection but ahead of RestoreAccepted.
    const QString refusal = Refusal(context, restore);
    if (!refusal.isEmpty())
        throw kx::ViewerError(refusal);
    // backup is given the address of this local, so it must be declared outside the if below to be
    // alive while RestoreAccepted runs.
    const TSettingsHistory history = CliHistory(context);
    if (!context.options.isSet(QStringLiteral("no-backup")))
        backup.SetHistory(&history);
    backup.RestoreAccepted(restore);
    // Reported before the check of the last read, so the user learns where the previous
    // calibration was kept even when the run then ends in an error.
    if (!backup.LastBackup().isEmpty())
        context.Progress(
            QStringLiteral("Calibration of %1 kept in %2")
                .arg(QString::fromLatin1(run->settings.Instrument.UnitSerial), backup.LastBackup()));
    if (!run->host.LastReadOk())
        throw kx::ViewerError(QStringLiteral("Calibration restored, but reading the settings again failed"));
    context.out
        << QStringLiteral("Calibration restored to %1 from %2").arg(Identity(run->settings.Working), file)
        << Qt::endl;
    return 0;
}

TCliVerb FileVerb(const QString& name, const QString& description, int (*run)(TCliContext&))
{
    TCliVerb verb;
    verb.name = name;
    verb.options << QCommandLineOption(name, description, QStringLiteral("FILE"));
    // name is captured by value because the verb keeps this lambda after FileVerb has returned.
    verb.wants = [name](const QCommandLineParser& parsed) { return parsed.isSet(name); };
    verb.run = run;
    return verb;
}

} // namespace

TCliVerb CliBackupCalVerb()
{
    return FileVerb(QStringLiteral("backup-cal"),
                    QStringLiteral("Read the indicator's settings and save its calibration to FILE (.cal)."),
                    &BackupCal);
}

TCliVerb CliRestoreCalVerb()
{
    TCliVerb verb = FileVerb(
        QStringLiteral("restore-cal"),
        QStringLiteral("Send the calibration saved in FILE to the indicator and store it there. A wrong "
                       "checksum or another program or software version stops the run unless --yes is "
                       "given; another unit's file needs --other-unit as well."),
        &RestoreCal);
    // Added to the options FileVerb has already put in. RestoreCal and Refusal look them up by
    // name.
    verb.options << QCommandLineOption(OtherUnit,
                                       QStringLiteral("With --restore-cal and --yes: restore a calibration "
                                                      "saved from another indicator (model or serial "
                                                      "number differ)."))
                 << CliNoBackupOption();
    return verb;
}
