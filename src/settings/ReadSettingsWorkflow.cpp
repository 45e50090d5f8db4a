#include "ReadSettingsWorkflow.h"

#include "CommandLink.h"
#include "DialogService.h"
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
        FLink.WaitTicks(FLink.ResponseTimeout); // a poll reply still on its way comes first
        const TLinkModeRestore mode(FLink);
        FLink.LinkMode = lmReadTransfer;
        FHost.BlankDisplay();
        QList<QByteArray> queries, prefixes;
        TdataM90::GetQueries(true, queries, prefixes);
        FTransfer.LoadTransfer(queries, prefixes);
        read = FHost.RunTransfer(FTransfer, QStringLiteral("Read Settings from Instrument")) ==
               TBatchTransfer::TResult::Ok;
        if (read) {
            // The same lines go to both records, so every setting read is equal in both.
            FSettings.Working.ApplyLines(FTransfer.Expected());
            FSettings.Instrument.ApplyLines(FTransfer.Expected());
            if (FHost.PrepareChart)
                FHost.PrepareChart();
            FHost.SettingsArrived();
            FSettings.SetInStep(true);
            FHost.UpdateStatusText();
        } else {
            FFailure = TransferFailure(FTransfer);
        }
    }
    FHost.ShowSettings();
    return read;
}
