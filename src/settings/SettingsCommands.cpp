/*
 * Carries out the command line's read, write and report of settings and turns each result into an
 * exit code. Reading and writing both start with ReadAll, which fills the settings model from the
 * indicator; a write then opens the file's lines over it and runs the write workflow, whose
 * outcome WriteOutcome reports. A report needs no indicator and works from the file alone.
 * Messages go to the error stream, so standard output carries only results.
 */
#include "SettingsCommands.h"

#include "ReadSettingsWorkflow.h"
#include "ReportPrinter.h"
#include "SettingsFile.h"
#include "SettingsFileActions.h"
#include "SettingsModel.h"
#include "SettingsReport.h"
#include "ViewerError.h"
#include "WriteSettingsWorkflow.h"

#include <QRegularExpression>

// Qt::endl flushes, so the caption is visible before Run starts. Only success is announced here;
// any other result goes back to the workflow.
TBatchTransfer::TResult TConsoleSettingsHost::RunTransfer(TBatchTransfer& transfer, const QString& caption)
{
    FProgress << caption << ": " << transfer.Commands().size() << " commands" << Qt::endl;
    const TBatchTransfer::TResult result = transfer.Run();
    if (result == TBatchTransfer::TResult::Ok)
        FProgress << caption << ": done" << Qt::endl;
    return result;
}

// Never waits for input: without the option it returns an empty optional. The flag is set in both
// cases.
std::optional<QByteArray> TConsoleSettingsHost::AskPasscode()
{
    PasscodeAsked = true;
    return Passcode;
}

namespace SettingsCommands
{

namespace
{

// Prints the failure itself, so callers only have to return 1.
bool ReadAll(TCommandLink& link, TSettingsModel& settings, TConsoleSettingsHost& host, TStreams io)
{
    io.err << "Reading the settings of the indicator" << Qt::endl;
    TReadSettingsWorkflow read(link, settings, host);
    if (read.Run())
        return true;
    io.err << "Reading the settings failed: " << read.Failure() << Qt::endl;
    return false;
}

const QLatin1String kNothingToWrite("Nothing to write: the indicator holds these settings");

// Having nothing to write and a dry run both count as success.
int WriteOutcome(TWriteSettingsWorkflow& write, TWriteSettingsWorkflow::TOutcome outcome, TStreams io)
{
    using TOutcome = TWriteSettingsWorkflow::TOutcome;
    switch (outcome) {
    case TOutcome::Written:
        io.err << write.Changes().size() << " settings written" << Qt::endl;
        return 0;
    case TOutcome::NothingToWrite:
        io.err << kNothingToWrite << Qt::endl;
        return 0;
    case TOutcome::DryRun:
        // An empty list on standard output alone would not say whether anything was compared.
        if (write.Changes().isEmpty())
            io.err << kNothingToWrite << Qt::endl;
        for (const QByteArray& line : write.Changes())
            io.out << QString::fromLatin1(line) << '\n';
        io.out.flush();
        return 0;
    case TOutcome::PasscodeCancelled:
        io.err << "The indicator needs a passcode (--passcode DIGITS): nothing written" << Qt::endl;
        return 1;
    // Every other outcome is a failure; when the workflow gives no text, a fixed one stands in, so
    // the message never ends blank.
    default:
        io.err << "Writing the settings failed: "
               << (write.Failure().isEmpty() ? QStringLiteral("Instrument Not Connected") : write.Failure())
               << Qt::endl;
        return 1;
    }
}

} // namespace

// Accepts "0" and "123456"; refuses an empty text, "1234567" and "12a".
bool IsPasscode(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    return digits.match(text).hasMatch();
}

// The file is written only after a complete read, so a failed read leaves an existing file as it
// was.
int ReadSettings(TCommandLink& link, TSettingsModel& settings, const QString& path, TStreams io)
{
    TConsoleSettingsHost host(io.err);
    if (!ReadAll(link, settings, host, io))
        return 1;
    SettingsFile::Write(path, settings.Working.GetCommands());
    io.err << "Settings of " << QString::fromLatin1(settings.Working.UnitSerial) << " saved to " << path
           << Qt::endl;
    return 0;
}

int WriteSettings(TCommandLink& link, TSettingsModel& settings, const QString& path,
                  const std::optional<QByteArray>& passcode, bool dryRun, TStreams io)
{
    // The file is read first, so a missing file sends nothing.
    const QList<QByteArray> lines = SettingsFile::Read(path);
    TConsoleSettingsHost host(io.err);
    host.Passcode = passcode;
    if (!ReadAll(link, settings, host, io))
        return 1;
    TSettingsFileActions files(link, settings, host);
    // Returning here keeps the write workflow from running on a record the file was not fully
    // opened into.
    if (!files.OpenLines(lines)) {
        io.err << "Opening " << path << " failed: Instrument Not Responding" << Qt::endl;
        return 1;
    }
    TWriteSettingsWorkflow write(link, settings, host);
    return WriteOutcome(write, write.Run(dryRun), io);
}

// The lines are applied to a newly constructed record, so a setting the file lacks is reported
// with that record's initial value. An empty pdfPath selects text output.
int Report(const QString& path, const QString& pdfPath, char separator, TStreams io)
{
    TdataM90 record;
    record.ApplyLines(SettingsFile::Read(path));
    const QList<QByteArray> report = BuildSettingsReport(record, PageTextsFor(record), separator);
    if (!pdfPath.isEmpty()) {
        ReportPrinter::WritePdf(pdfPath, report, QStringLiteral("KX7300 Settings"));
        io.err << "Report written to " << pdfPath << Qt::endl;
        return 0;
    }
    for (const QByteArray& line : report)
        io.out << QString::fromLatin1(line) << '\n';
    io.out.flush();
    return 0;
}

} // namespace SettingsCommands
