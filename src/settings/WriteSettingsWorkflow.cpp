#include "WriteSettingsWorkflow.h"

#include "CommandLink.h"
#include "DialogService.h"
#include "ReadSettingsWorkflow.h"
#include "SettingsModel.h"
#include "SettingsWorkflow.h"
#include "SettingsWorkflowHost.h"
#include "ValueText.h"

namespace
{

class THourglass
{
public:
    explicit THourglass(TSettingsWorkflowHost& host) : FHost(host) { FHost.SetBusy(true); }
    ~THourglass() { FHost.SetBusy(false); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    TSettingsWorkflowHost& FHost;
};

} // namespace

TWriteSettingsWorkflow::TWriteSettingsWorkflow(TCommandLink& link, TSettingsModel& settings,
                                               TSettingsWorkflowHost& host)
    : FLink(link), FSettings(settings), FHost(host), FTransfer(link)
{
}

TWriteSettingsWorkflow::TOutcome TWriteSettingsWorkflow::Run(bool dryRun)
{
    FFailure.clear();
    FChanges.clear();
    FHost.TakeSettings();
    if (!FHost.SettingsPresent())
        return TOutcome::NoSettings;
    if (!FLink.Connected()) {
        FFailure = QStringLiteral("Instrument Not Connected");
        kx::dialogs().showMessage(FFailure);
        return TOutcome::NotConnected;
    }
    if (FLink.TransactionWaiting()) { // see TReadSettingsWorkflow::Run
        FFailure = QStringLiteral("Busy");
        return TOutcome::Busy;
    }
    const TPollingSuspended quiet(FLink);
    FLink.WaitTicks(FLink.ResponseTimeout);
    {
        const TLinkModeRestore mode(FLink);
        QList<QByteArray> changes = FSettings.Working.GetCommands();
        RemoveCommon(changes, FSettings.Instrument.GetCommands());
        if (ReadBuildSettings(changes)) {
            FChanges = changes;
            if (dryRun)
                return TOutcome::DryRun;
            // Ends here, before the final "TDD1": nothing has been written.
            if (!PasscodeStep())
                return FOutcome;
            FOutcome = WriteChanges() ? TOutcome::Written : TOutcome::TransferFailed;
        } else if (dryRun) {
            return FFailure.isEmpty() ? TOutcome::DryRun : TOutcome::BuildReadFailed;
        } else if (!FFailure.isEmpty()) {
            // The build read broke off: the indicator may hold anything, so the settings are
            // not marked as in step with it.
            FOutcome = TOutcome::BuildReadFailed;
            Store(false);
        } else {
            FOutcome = TOutcome::NothingToWrite;
            Store(false);
            FSettings.SetInStep(true);
        }
        Store(false);
    }
    FHost.UpdateStatusText();
    return FOutcome;
}

bool TWriteSettingsWorkflow::ReadBuildSettings(QList<QByteArray>& changes)
{
    if (!FLink.Connected() || changes.isEmpty())
        return false;
    const TLinkModeRestore mode(FLink);
    FLink.LinkMode = lmReadTransfer;
    FHost.BlankDisplay();
    QList<QByteArray> queries, prefixes;
    TdataM90::GetQueries(false, queries, prefixes);
    FTransfer.LoadTransfer(queries, prefixes);
    if (FHost.RunTransfer(FTransfer, QStringLiteral("Read Build Settings from Instrument")) !=
        TBatchTransfer::TResult::Ok) {
        FFailure = TransferFailure(FTransfer);
        return false;
    }
    // The build replies are only compared, never taken into a record.
    RemoveCommon(changes, FTransfer.Expected());
    return !changes.isEmpty();
}

// The indicator asks for its passcode only when build settings change and it says it has one.
bool TWriteSettingsWorkflow::PasscodeStep()
{
    if (!TdataM90::HasBuildCommands(FChanges))
        return true;
    // Only ReplyValue is looked at: a query left unanswered keeps the value of the last one.
    FLink.Transact("PCD?", false, &TCommandLink::IntegerReply, "PCD");
    if (FLink.ReplyValue == 0)
        return true;
    const std::optional<QByteArray> passcode = FHost.AskPasscode();
    if (!passcode) {
        FOutcome = TOutcome::PasscodeCancelled;
        FFailure = QStringLiteral("Passcode needed: nothing written");
        return false;
    }
    if (!FLink.Transact("PCD" + *passcode, false, &TCommandLink::CheckedAckReply)) {
        FOutcome = TOutcome::PasscodeRefused;
        FFailure = QStringLiteral("Passcode refused: nothing written");
        return false;
    }
    return true;
}

bool TWriteSettingsWorkflow::WriteChanges()
{
    FLink.LinkMode = lmWriteTransfer;
    FHost.BlankDisplay();
    FTransfer.LoadTransfer(FChanges, FChanges); // every write awaits its "0"
    if (FHost.RunTransfer(FTransfer, QStringLiteral("Write Settings to Instrument")) !=
        TBatchTransfer::TResult::Ok) {
        FFailure = TransferFailure(FTransfer);
        return false;
    }
    FSettings.Instrument.ApplyLines(FChanges);
    Store(true);
    FSettings.SetInStep(true);
    return true;
}

// "TDD1" makes the indicator keep its settings; "PCD" without digits locks it again.
void TWriteSettingsWorkflow::Store(bool alsoLock)
{
    const THourglass hourglass(FHost);
    FLink.Transact("TDD1", false, &TCommandLink::CheckedAckReply);
    if (alsoLock)
        FLink.Transact("PCD", false, &TCommandLink::CheckedAckReply);
}
