// --inventory DIR: what a service department keeps of a unit, in one folder per serial number:
// its identity, its settings, its calibration and its settings report. Run across --targets
// (or across every unit --discover finds) it also writes DIR/inventory.csv; this is one
// target's share.
#include "CalibrationBackup.h"
#include "CalibrationFrame.h"
#include "CliTargetList.h"
#include "CliTargets.h"
#include "CliVerbs.h"
#include "ConsoleHost.h"
#include "Instrument.h"
#include "SettingsFile.h"
#include "SettingsIdentity.h"
#include "SettingsModel.h"
#include "SettingsReport.h"
#include "dmViewer.h"

#include <QDir>

namespace
{

QList<QByteArray> IdentityLines(const TdataM90& unit, const QString& target)
{
    // The DHCP line starts from a QByteArray because both of its parts would otherwise be plain
    // character pointers, which cannot be added.
    return {"Target: " + target.toLatin1(),
            "Unit name: " + unit.UnitName,
            "Serial number: " + unit.UnitSerial,
            "Software version: " + unit.UnitVersion,
            "Address: " + QByteArray::number(unit.NetworkAddress),
            QByteArray("DHCP: ") + (unit.EthDhcp ? "on" : "off"),
            "IP address: " + unit.EthAddress,
            "Mask: " + unit.EthMask,
            "Gateway: " + unit.EthGateway,
            "Host name: " + unit.EthHostname,
            "MAC address: " + unit.EthMac};
}

// The unit's folder filled; its one result line.
QString Collect(TCliContext& context, const QString& dir, CliTargets::TTargetResult& row)
{
    if (!context.Connect())
        throw kx::ViewerError(QStringLiteral("No connection"));
    // Declared in order of need: host is built from settings, and frame from both.
    TSettingsModel settings;
    TConsoleHost host(context.instrument.Link(), settings, context.progress);
    TCalibrationFrame frame(context.instrument.Link(), settings, host);
    frame.SetDecimalSeparator([&context] { return context.config.DecimalPointChar(); });
    host.ReadOrFail();
    // A reference into settings, not a copy, so settings must live as long as unit is used.
    const TdataM90& unit = settings.Working;
    // Filled straight after the read, before any file is written, so that a later failure still
    // leaves a row that names the unit.
    row.serial = QString::fromLatin1(unit.UnitSerial);
    row.name = QString::fromLatin1(unit.UnitName);
    row.version = QString::fromLatin1(unit.UnitVersion);
    // The folder name goes through FileNamePart, while the row and the messages keep the serial
    // number as it was read.
    const QString folder =
        QDir(dir).filePath(CliTargetList::FileNamePart(QString::fromLatin1(unit.UnitSerial)));
    // mkpath also succeeds when the folder exists, so a second inventory of a unit goes into the
    // same folder under the same file names. It makes the missing parents too, dir among them.
    if (!QDir().mkpath(folder))
        throw kx::ViewerError(QStringLiteral("Cannot make the folder %1").arg(folder));
    const QDir into(folder);
    SettingsFile::Write(into.filePath(QStringLiteral("identity.txt")),
                        IdentityLines(unit, context.options.value(QStringLiteral("connect"))));
    SettingsFile::Write(into.filePath(QStringLiteral("settings.qis")), SettingsIdentity::FileLines(unit));
    SettingsFile::Write(into.filePath(QStringLiteral("report.txt")),
                        BuildSettingsReport(unit, PageTextsFor(unit), context.config.DecimalPointChar()));
    // The calibration comes last, so when blocks cannot be read the other three files are already
    // written. The exception below then reports the inventory as incomplete.
    const QList<TBlockFailure> failures =
        TCalibrationBackup(frame).Backup(into.filePath(QStringLiteral("calibration.cal")), false);
    if (!failures.isEmpty())
        throw kx::ViewerError(QStringLiteral("Inventory of %1 incomplete: calibration %2 not read (%3)")
                                  .arg(QString::fromLatin1(unit.UnitSerial),
                                       TCalibrationBackup::BlockNames(failures).toLower(),
                                       TCalibrationBackup::FailureDetails(failures)));
    return QStringLiteral("Inventory of %1 saved to %2").arg(QString::fromLatin1(unit.UnitSerial), folder);
}

int RunInventory(TCliContext& context)
{
    const QString dir = context.options.value(QStringLiteral("inventory"));
    if (dir.isEmpty())
        throw TCliUsageError(QStringLiteral("--inventory: no folder given"));
    CliTargets::TTargetResult row;
    // Run across targets, the run writes the summary of them all; alone, this one does.
    if (!qEnvironmentVariableIsEmpty(CliTargets::ReportVariable)) {
        // On this path the row is filled but not used here, and an exception from Collect goes
        // straight to the caller.
        context.out << Collect(context, dir, row) << Qt::endl;
        return 0;
    }
    row.target = context.options.value(QStringLiteral("connect"));
    try {
        row.message = Collect(context, dir, row);
        row.code = 0;
    } catch (const kx::ViewerError& e) {
        // The failed unit gets its line in the summary too, with the columns Collect had filled by
        // then. Without a connection these are the target, the message and the code, with no
        // serial number, name or version.
        row.message = e.message();
        row.code = 1;
        // Collect may have failed before it made the folder, so dir may not exist yet. If it
        // cannot be made, the summary is skipped and the first error is still the one reported.
        if (QDir().mkpath(dir))
            CliTargets::WriteInventoryCsv(dir, {row});
        // Rethrows the exception as it was, so the caller sees the same failure as on the path
        // without a summary.
        throw;
    }
    // No mkpath is needed here: Collect has returned, so it has made the unit's folder and with it
    // dir.
    CliTargets::WriteInventoryCsv(dir, {row});
    // Printed after the summary is written, so this line comes out once both the unit's folder and
    // the CSV are done.
    context.out << row.message << Qt::endl;
    return 0;
}

} // namespace

TCliVerb CliInventoryVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("inventory");
    verb.options << QCommandLineOption(
        QStringLiteral("inventory"),
        QStringLiteral("Save each indicator's identity, settings, calibration and settings report to "
                       "DIR/SERIAL/ (identity.txt, settings.qis, calibration.cal, report.txt) and a "
                       "summary to DIR/inventory.csv: of each target given, or else of every "
                       "indicator that answers a discovery."),
        QStringLiteral("DIR"));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("inventory")); };
    verb.run = RunInventory;
    return verb;
}
