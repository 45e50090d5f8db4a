#include "ReadSettingsWorkflow.h"

#include "CommandLink.h"
#include "DialogService.h"
#include "SettingNames.h"
#include "SettingsModel.h"
#include "SettingsWorkflow.h"
#include "SettingsWorkflowHost.h"

QString TransferFailure(const TBatchTransfer& transfer)
{
    switch (transfer.Result()) {
    case TBatchTransfer::TResult::Ok:
        return {};
    case TBatchTransfer::TResult::NotResponding:
        if (!transfer.RefusedCommand().isEmpty())
            return QStringLiteral("Instrument Not Responding: the indicator refused %1")
                .arg(QString::fromLatin1(transfer.RefusedCommand()));
        return QStringLiteral("Instrument Not Responding");
    case TBatchTransfer::TResult::ConnectionLost:
        return kx::ConnectionLostText();
    case TBatchTransfer::TResult::Unreadable:
        return QStringLiteral("%1 could not be read: %2")
            .arg(SettingNames::SettingName(QByteArray(transfer.FailedCommand()).replace('?', "")),
                 kx::DescribeFailure(transfer.FailedCommand(), TTransactResult::Unreadable));
    default:
        return QStringLiteral("Cancelled");
    }
}

TReadSettingsWorkflow::TReadSettingsWorkflow(TCommandLink& link, TSettingsModel& settings,
                                             TSettingsWorkflowHost& host)
    : FLink(link), FSettings(settings), FHost(host), FTransfer(link)
{
}

bool TReadSettingsWorkflow::Run()
{
    FFailure.clear();
    if (!FLink.Connected()) {
        FFailure = QStringLiteral("Instrument Not Connected");
        kx::dialogs().showMessage(FFailure);
        return false;
    }
    // A transaction still waiting (a page turned to during a workflow) would take a
    // transfer reply for its own, and the transfer its reply.
    if (FLink.TransactionWaiting()) {
        FFailure = QStringLiteral("Busy");
        return false;
    }
    bool read = false;
    {
        const TPollingSuspended quiet(FLink);
        FLink.WaitTicks(FLink.ResponseTimeout()); // a poll reply still on its way comes first
        const TLinkModeRestore mode(FLink);
        FLink.SetLinkMode(lmReadTransfer);
        FHost.BlankDisplay();
        QList<QByteArray> queries, prefixes;
        TdataM90::GetQueries(true, queries, prefixes);
        FTransfer.LoadTransfer(queries, prefixes);
        read = FHost.RunTransfer(FTransfer, QStringLiteral("Read Settings from Instrument")) ==
               TBatchTransfer::TResult::Ok;
        if (read) {
            read = AllRepliesRead(queries);
        } else {
            FFailure = TransferFailure(FTransfer);
            if (FTransfer.Result() != TBatchTransfer::TResult::Cancelled)
                FHost.Inform(FFailure);
        }
        if (read) {
            // The same lines go to both records, so every setting read is equal in both.
            FSettings.Working.ApplyLines(FTransfer.Expected());
            FSettings.Instrument.ApplyLines(FTransfer.Expected());
            if (FHost.PrepareChart)
                FHost.PrepareChart();
            FHost.SettingsArrived();
            FSettings.SetInStep(true);
            FHost.UpdateStatusText();
        }
    }
    FHost.ShowSettings();
    return read;
}

// A reply that does not read for its query would leave that setting at whatever the record
// held before, and a file saved from it would pass that off as the indicator's: the read takes
// nothing then.
bool TReadSettingsWorkflow::AllRepliesRead(const QList<QByteArray>& queries)
{
    FFailure = UnreadReplyFailure(queries, FTransfer.Expected());
    if (FFailure.isEmpty())
        return true;
    FHost.Inform(FFailure);
    return false;
}

QString UnreadReplyFailure(const QList<QByteArray>& queries, const QList<QByteArray>& replies)
{
    const int unread = TdataM90::FirstUnreadableReply(replies);
    if (unread < 0)
        return {};
    const QByteArray query = unread < queries.size() ? queries[unread] : QByteArray();
    return QStringLiteral("%1 could not be read: %2")
        .arg(SettingNames::SettingName(QByteArray(query).replace('?', "")),
             kx::DescribeFailure(query, TTransactResult::Unreadable));
}
