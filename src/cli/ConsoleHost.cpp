/*
 * Lets the settings and calibration workflows run from the command line by answering their
 * requests with progress lines, a passcode given beforehand and a full settings read. The outcome
 * of the last read is kept, so a caller can test it or let ReadOrFail turn it into an exception.
 */
#include "ConsoleHost.h"

#include "ReadSettingsWorkflow.h"
#include "ViewerError.h"

TConsoleHost::TConsoleHost(TCommandLink& link, TSettingsModel& settings, QTextStream& progress)
    : FLink(link), FSettings(settings), FProgress(progress)
{
}

void TConsoleHost::Progress(const QString& text)
{
    FProgress << text << Qt::endl;
}

TBatchTransfer::TResult TConsoleHost::RunTransfer(TBatchTransfer& transfer, const QString& caption)
{
    Progress(QStringLiteral("%1: %2 commands").arg(caption).arg(transfer.Commands().size()));
    const TBatchTransfer::TResult result = transfer.Run();
    // Only success is announced here; any other result goes back to the caller to report.
    if (result == TBatchTransfer::TResult::Ok)
        Progress(QStringLiteral("%1: done").arg(caption));
    return result;
}

std::optional<QByteArray> TConsoleHost::AskPasscode()
{
    // Noted even when no passcode was given, in which case the empty optional goes back to the
    // workflow.
    PasscodeAsked = true;
    return Passcode;
}

bool TConsoleHost::ReadSettings()
{
    Progress(QStringLiteral("Reading the settings of the indicator"));
    TReadSettingsWorkflow read(FLink, FSettings, *this);
    FLastReadOk = read.Run();
    // Cleared after a good read, so an older reason does not linger.
    FReadFailure = FLastReadOk ? QString() : read.Failure();
    return FLastReadOk;
}

void TConsoleHost::ReadOrFail()
{
    if (!ReadSettings())
        throw kx::ViewerError(QStringLiteral("Reading the settings failed: %1").arg(FReadFailure));
}
