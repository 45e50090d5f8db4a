#include "SettingsCommands.h"

#include "ReadSettingsWorkflow.h"
#include "ReportPrinter.h"
#include "SettingsFile.h"
#include "SettingsFileActions.h"
#include "SettingsModel.h"
#include "SettingsReport.h"
#include "ViewerError.h"
#include "WriteSettingsWorkflow.h"

#include <QObject>

TBatchTransfer::TResult TConsoleSettingsHost::RunTransfer(TBatchTransfer& transfer, const QString& caption)
{
    std::fprintf(FProgress, "%s: %d commands\n", qPrintable(caption), int(transfer.Commands().size()));
    std::fflush(FProgress);
    const TBatchTransfer::TResult result = transfer.Run();
    if (result == TBatchTransfer::TResult::Ok)
        std::fprintf(FProgress, "%s: done\n", qPrintable(caption));
    std::fflush(FProgress);
    return result;
}

std::optional<QByteArray> TConsoleSettingsHost::AskPasscode()
{
    PasscodeAsked = true;
    return Passcode;
}

namespace SettingsCommands
{

void PrintFailure(const QString& text)
{
    std::fprintf(stderr, "vKX7300: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

namespace
{

bool ReadAll(TCommandLink& link, TSettingsModel& settings, TConsoleSettingsHost& host)
{
    std::fprintf(stderr, "Reading the settings of the indicator\n");
    std::fflush(stderr);
    TReadSettingsWorkflow read(link, settings, host);
    if (read.Run())
        return true;
    PrintFailure(QStringLiteral("reading the settings failed: %1").arg(read.Failure()));
    return false;
}

int WriteOutcome(TWriteSettingsWorkflow& write, TWriteSettingsWorkflow::TOutcome outcome)
{
    using TOutcome = TWriteSettingsWorkflow::TOutcome;
    switch (outcome) {
    case TOutcome::Written:
        std::fprintf(stderr, "%d settings written\n", int(write.Changes().size()));
        return 0;
    case TOutcome::NothingToWrite:
        std::fprintf(stderr, "Nothing to write: the indicator holds these settings\n");
        return 0;
    case TOutcome::DryRun:
        for (const QByteArray& line : write.Changes())
            std::fprintf(stdout, "%s\n", line.constData());
        std::fflush(stdout);
        return 0;
    case TOutcome::PasscodeCancelled:
        PrintFailure(QStringLiteral("the indicator needs a passcode (--passcode DIGITS): nothing written"));
        return 1;
    default:
        PrintFailure(QStringLiteral("writing the settings failed: %1")
                         .arg(write.Failure().isEmpty() ? QStringLiteral("not connected") : write.Failure()));
        return 1;
    }
}

} // namespace

int ReadSettings(TCommandLink& link, TSettingsModel& settings, const QString& path)
{
    TConsoleSettingsHost host;
    if (!ReadAll(link, settings, host))
        return 1;
    SettingsFile::Write(path, settings.Working.GetCommands());
    std::fprintf(stderr, "Settings of %s saved to %s\n", settings.Working.UnitSerial.constData(),
                 path.toLocal8Bit().constData());
    return 0;
}

int WriteSettings(TCommandLink& link, TSettingsModel& settings, const QString& path,
                  const std::optional<QByteArray>& passcode, bool dryRun)
{
    // The file is read first, so a missing file sends nothing.
    const QList<QByteArray> lines = SettingsFile::Read(path);
    TConsoleSettingsHost host;
    host.Passcode = passcode;
    if (!ReadAll(link, settings, host))
        return 1;
    TSettingsFileActions files(link, settings, host);
    if (!files.OpenLines(lines)) {
        PrintFailure(QStringLiteral("opening %1 failed: Instrument Not Responding").arg(path));
        return 1;
    }
    TWriteSettingsWorkflow write(link, settings, host);
    return WriteOutcome(write, write.Run(dryRun));
}

int Report(const QString& path, const QString& pdfPath, char separator)
{
    TdataM90 record;
    record.ApplyLines(SettingsFile::Read(path));
    const QList<QByteArray> report = BuildSettingsReport(record, PageTextsFor(record), separator);
    if (!pdfPath.isEmpty()) {
        ReportPrinter::WritePdf(pdfPath, report, QStringLiteral("KX7300 Settings"));
        return 0;
    }
    for (const QByteArray& line : report)
        std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
    return 0;
}

} // namespace SettingsCommands
