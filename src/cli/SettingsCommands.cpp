/*
 * Carries out the settings verbs: saving, writing, comparing, listing backups and reporting, each
 * returning the exit code. Work on an indicator begins with a complete read, which fills the
 * model's working record and its instrument copy; a write then lays the file over the working
 * record, settles the identity, sends the changes and may read them back. Results go to io.out,
 * while remarks that would spoil them go to io.err or io.progress. A path of "-" stands for a
 * standard stream, and some failures are thrown as ViewerError instead of returned.
 */
#include "SettingsCommands.h"

#include "CliVerbs.h"
#include "CommandLink.h"
#include "ConsoleHost.h"
#include "ReadSettingsWorkflow.h"
#include "SettingsDiff.h"
#include "SettingsFile.h"
#include "SettingsFileActions.h"
#include "SettingsHistory.h"
#include "SettingsIdentity.h"
#include "SettingsModel.h"
#include "SettingsReadBack.h"
#include "SettingsReport.h"
#include "ViewerError.h"
#include "WriteSettingsWorkflow.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace SettingsCommands
{

namespace
{

const QLatin1String kStandard("-");

bool IsStandard(const QString& path)
{
    return path == kStandard;
}

// What messages call a path: "-" is the standard stream.
QString Named(const QString& path, const char* stream)
{
    return IsStandard(path) ? QLatin1String(stream) : path;
}

// The lines of a settings file, from standard input for "-".
QList<QByteArray> ReadLines(const QString& path)
{
    if (!IsStandard(path))
        return SettingsFile::Read(path);
    // Held to the same size limit as a settings file, since a pipe does not tell its length
    // beforehand.
    return SettingsFile::SplitLines(CliReadStandardInput(
        SettingsFile::MaxFileSize, SettingsFile::TooLargeText(QStringLiteral("Standard input"), -1)));
}

// The bytes whole on standard output, after whatever the text stream still holds, through the
// stream's own device (the run's checked standard output), never a second handle on it.
void WriteStandardOutput(QTextStream& out, const QByteArray& bytes)
{
    // Text still buffered in the stream would otherwise come out after these bytes.
    out.flush();
    QIODevice* device = out.device();
    // A short write counts as a failure, so a truncated result does not pass for a whole one. A
    // text stream may also have no device, for one when it writes into a string.
    if (!device || device->write(bytes) != bytes.size())
        throw kx::ViewerError(QStringLiteral("Cannot write to standard output: %1")
                                  .arg(device ? device->errorString() : QStringLiteral("no device")));
}

const QLatin1String kNothingToWrite("Nothing to write: the indicator holds these settings");

int WriteOutcome(TWriteSettingsWorkflow& write, TWriteSettingsWorkflow::TOutcome outcome, TStreams io)
{
    using TOutcome = TWriteSettingsWorkflow::TOutcome;
    // Notes go to the error stream, so they cannot mix with the list of commands that a dry run
    // prints.
    for (const QString& note : write.Notes())
        io.err << note << Qt::endl;
    switch (outcome) {
    case TOutcome::Written:
        io.out << write.Changes().size() << " settings written" << Qt::endl;
        return 0;
    case TOutcome::NothingToWrite:
        io.out << kNothingToWrite << Qt::endl;
        return 0;
    case TOutcome::DryRun:
        // The result is the list of commands; that it is empty is said beside it, so that the
        // output stays a list of commands.
        if (write.Changes().isEmpty())
            io.err << kNothingToWrite << Qt::endl;
        for (const QByteArray& line : write.Sent())
            io.out << QString::fromLatin1(line) << '\n';
        io.out.flush();
        return 0;
    case TOutcome::BackupFailed:
        io.err << "Writing the settings failed: " << write.Failure() << " (--no-backup writes without one)"
               << Qt::endl;
        return 1;
    case TOutcome::PasscodeCancelled:
        io.err << "The indicator needs a passcode (--passcode DIGITS): nothing written" << Qt::endl;
        return 1;
    // Outcomes without a case of their own count as failures. One that left no reason is reported
    // as a missing connection.
    default:
        io.err << "Writing the settings failed: "
               << (write.Failure().isEmpty() ? QStringLiteral("Instrument Not Connected") : write.Failure())
               << Qt::endl;
        return 1;
    }
}

void JsonLine(QTextStream& out, const QJsonObject& object)
{
    // The compact form holds no line breaks, which keeps to one object a line. Nothing is flushed
    // here, so callers flush after their last line.
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
}

QString Stamp(const QDateTime& when)
{
    // An invalid time becomes empty text, so its column or JSON field is still there.
    return when.isValid() ? when.toString(Qt::ISODate) : QString();
}

// The working record holds the file over the unit's settings, the instrument copy the unit's
// own as just read.
void ApplyIdentityChoice(TSettingsModel& settings, const QString& path, bool keepIdentity, TStreams io)
{
    // Must run after the file was opened into the working record and before the write, which takes
    // its settings from that record. Without keepIdentity nothing is changed: the user is only
    // warned that the file's identity goes to this unit as well.
    const QByteArray unitSerial = settings.Instrument.UnitSerial;
    if (keepIdentity) {
        SettingsIdentity::Keep(settings.Working, settings.Instrument);
        io.progress << "Keeping the identity of " << unitSerial << " (" << SettingsIdentity::Names() << ")"
                    << Qt::endl;
        return;
    }
    if (SettingsIdentity::Differs(settings.Working, settings.Instrument))
        io.err << "The identity in " << Named(path, "standard input") << " (" << SettingsIdentity::Names()
               << ") is not that of " << unitSerial << ": it is written to " << unitSerial
               << " too; --keep-identity keeps this one's" << Qt::endl;
}

int Verify(TCommandLink& link, TConsoleHost& host, TSettingsModel& settings, TStreams io)
{
    TSettingsReadBack check(link, host);
    // A check that could not be completed and one that found differences both give 1, but only the
    // second lists the settings concerned.
    if (!check.CheckWrite(settings)) {
        io.err << check.Failure() << Qt::endl;
        return 1;
    }
    if (check.Differences().isEmpty()) {
        io.out << "Read back: the indicator holds every setting written" << Qt::endl;
        return 0;
    }
    for (const TSettingsReadBack::TDifference& difference : check.Differences())
        io.err << difference.Text() << Qt::endl;
    io.err << "Verify failed: " << TSettingsReadBack::Summary(check.Differences()) << Qt::endl;
    return 1;
}

} // namespace

QList<QByteArray> ReadSettingsFile(const QString& path)
{
    const QList<QByteArray> lines = ReadLines(path);
    // The name is passed along for messages, so that "-" appears there as standard input.
    RequireSettingLines(lines, Named(path, "standard input"));
    return lines;
}

bool IsPasscode(const QString& text)
{
    // One to six digits, kept as text so that leading zeros count: "0042" passes, while an empty
    // text, "12a" and "1234567" do not.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    return digits.match(text).hasMatch();
}

int ReadSettings(TConsoleHost& host, TSettingsModel& settings, const QString& path, TStreams io)
{
    // Throws when the read is incomplete, so a partial set of settings does not reach the file.
    host.ReadOrFail();
    const QList<QByteArray> lines = settings.Working.GetCommands();
    const QString saved =
        QStringLiteral("Settings of %1 saved to %2")
            .arg(QString::fromLatin1(settings.Working.UnitSerial), Named(path, "standard output"));
    // On standard output the settings must stand alone, so the confirmation goes to progress; with
    // a file it is itself the result.
    if (IsStandard(path)) {
        QByteArray bytes;
        for (const QByteArray& line : lines)
            bytes += line + "\r\n";
        WriteStandardOutput(io.out, bytes);
        io.progress << saved << Qt::endl;
    } else {
        SettingsFile::Write(path, lines);
        io.out << saved << Qt::endl;
    }
    return 0;
}

int WriteSettings(TCommandLink& link, TConsoleHost& host, TSettingsModel& settings,
                  const QList<QByteArray>& lines, const QString& path, bool dryRun, TStreams io,
                  const TSettingsHistory* history, char separator, TWriteChecks checks)
{
    // The read comes before the file is opened: the working record then holds the unit's settings
    // beneath the file's lines, and the instrument copy shows what the unit held.
    host.ReadOrFail();
    TSettingsFileActions files(link, settings, host);
    if (!files.OpenLines(lines)) {
        // Taken at once, because LastResult and LastCommand speak of the link's latest exchange
        // and a further command would replace them.
        const TTransactResult result = link.LastResult();
        io.err << "Opening " << Named(path, "standard input") << " failed: "
               << (result == TTransactResult::NoAnswer ? QStringLiteral("Instrument Not Responding")
                                                       : kx::DescribeFailure(link.LastCommand(), result))
               << Qt::endl;
        return 1;
    }
    ApplyIdentityChoice(settings, path, checks.keepIdentity, io);
    TWriteSettingsWorkflow write(link, settings, host);
    write.SetHistory(history, false);
    // A copy, not a reference: the instrument record changes as the write proceeds, and the list
    // of changes printed afterwards needs the state from before it.
    const TdataM90 held = settings.Instrument;
    // Captures held and io by reference, which holds because write runs and ends within this
    // function. The path here is the backup's, not the settings file's.
    write.OnBackup = [&](const QString& path) {
        io.progress << "Settings of " << QString::fromLatin1(held.UnitSerial) << " kept in " << path
                    << Qt::endl;
    };
    const TWriteSettingsWorkflow::TOutcome outcome = write.Run(dryRun);
    const int code = WriteOutcome(write, outcome, io);
    // What reached the indicator, also when the write broke off after some of it.
    if (!dryRun) {
        for (const TSettingChange& change : CompareSettings(held, settings.Instrument, separator))
            io.out << change.Text() << '\n';
        io.out.flush();
    }
    // Reading back needs a real write that succeeded. A run that found nothing to write also
    // returns 0, so it is verified too when asked.
    if (code != 0 || dryRun || !checks.verify)
        return code;
    return Verify(link, host, settings, io);
}

int Diff(const TdataM90& base, const QList<QByteArray>& lines, bool json, char separator, TStreams io)
{
    // The file's lines are laid over a copy of base and the result is compared with base, so both
    // sides are full records.
    const QList<TSettingChange> changes = CompareSettings(base, WithFileLines(base, lines), separator);
    for (const TSettingChange& change : changes) {
        if (json)
            JsonLine(io.out, {{QStringLiteral("page"), change.page},
                              {QStringLiteral("setting"), change.setting},
                              {QStringLiteral("from"), change.before},
                              {QStringLiteral("to"), change.after}});
        else
            io.out << change.Text() << '\n';
    }
    io.out.flush();
    if (changes.isEmpty())
        io.progress << "No setting differs" << Qt::endl;
    // Here 1 means that settings differ, not that the comparison failed, so a script can test for
    // a difference by the exit code.
    return changes.isEmpty() ? 0 : 1;
}

int History(const TSettingsHistory& history, const QString& serial, bool json, TStreams io)
{
    // Without a serial number the units are listed, one a line; with one, that unit's backups. An
    // empty list of units is a success with a remark, but a named unit without backups is an
    // error.
    if (serial.isEmpty()) {
        const QList<TSettingsHistory::TUnit> units = history.Units();
        for (const TSettingsHistory::TUnit& unit : units) {
            if (json)
                JsonLine(io.out, {{QStringLiteral("serial"), unit.serial},
                                  {QStringLiteral("backups"), unit.backups},
                                  {QStringLiteral("latest"), Stamp(unit.latest)},
                                  {QStringLiteral("folder"), unit.folder}});
            else
                io.out << unit.serial << '\t' << unit.backups << '\t' << Stamp(unit.latest) << '\t'
                       << unit.folder << '\n';
        }
        io.out.flush();
        if (units.isEmpty())
            io.progress << "No backups in " << history.Root() << Qt::endl;
        return 0;
    }
    const QList<TSettingsHistory::TBackup> backups = history.Backups(serial);
    if (backups.isEmpty())
        throw kx::ViewerError(QStringLiteral("No backups of %1 in %2").arg(serial, history.Root()));
    for (const TSettingsHistory::TBackup& backup : backups) {
        const QString kind = TSettingsHistory::KindName(backup.kind);
        if (json)
            JsonLine(io.out, {{QStringLiteral("serial"), backup.serial},
                              {QStringLiteral("path"), backup.path},
                              {QStringLiteral("date"), Stamp(backup.when)},
                              {QStringLiteral("kind"), kind}});
        else
            io.out << backup.path << '\t' << Stamp(backup.when) << '\t' << kind << '\n';
    }
    io.out.flush();
    return 0;
}

namespace
{

// Stays null until SetPdfWriter is called. Report then still prints text but refuses a PDF.
TPdfWriter PdfWriter = nullptr;

} // namespace

void SetPdfWriter(TPdfWriter writer)
{
    PdfWriter = writer;
}

int Report(const QString& path, const QString& pdfPath, char separator, TStreams io)
{
    // Checked before the settings are read, so a request that cannot be met does not first use up
    // standard input.
    if (!pdfPath.isEmpty() && !PdfWriter)
        throw kx::ViewerError(QStringLiteral("This build of the program has no PDF report"));
    TdataM90 record;
    // The record is built from the file alone; no link or indicator takes part.
    record.ApplyLines(ReadSettingsFile(path));
    const QList<QByteArray> report = BuildSettingsReport(record, PageTextsFor(record), separator);
    if (IsStandard(pdfPath)) {
        // The PDF writer takes a path, so output to a stream goes through a temporary file.
        // QTemporaryDir deletes its folder when it goes out of scope; file is declared later and
        // so is closed before that, which matters on Windows, where an open file cannot be
        // deleted.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        // The path made from an invalid folder is of no use, so this test must come before the
        // writer gets it.
        if (!dir.isValid())
            throw kx::ViewerError(QStringLiteral("Cannot make a temporary folder for the report"));
        PdfWriter(pdf, report, QStringLiteral("KX7300 Settings"));
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            throw kx::ViewerError(QStringLiteral("Cannot open file \"%1\". %2").arg(pdf, file.errorString()));
        WriteStandardOutput(io.out, file.readAll());
        return 0;
    }
    // An empty path is not "-", so a run without a PDF passes both branches and prints the report
    // as text.
    if (!pdfPath.isEmpty()) {
        PdfWriter(pdfPath, report, QStringLiteral("KX7300 Settings"));
        io.out << "Report written to " << pdfPath << Qt::endl;
        return 0;
    }
    for (const QByteArray& line : report)
        io.out << QString::fromLatin1(line) << '\n';
    io.out.flush();
    return 0;
}

} // namespace SettingsCommands
