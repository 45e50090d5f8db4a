#include "WriteSettingsWorkflow.h"

#include "CommandLink.h"
#include "CommandTable.h"
#include "DialogService.h"
#include "ReadSettingsWorkflow.h"
#include "SettingNames.h"
#include "SettingsHistory.h"
#include "SettingsModel.h"
#include "SettingsWorkflow.h"
#include "SettingsWorkflowHost.h"
#include "ValueText.h"
#include "ViewerError.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

namespace
{

// Makes the indicator keep its settings over a power cycle.
QByteArray StoreCommand()
{
    return kx::Command(kx::Cmd::TDD, 1);
}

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

// ";" and "control character 0x09" style, one for each character.
QString CharactersText(const QByteArray& characters)
{
    QStringList names;
    for (const char c : characters) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7f)
            names << QStringLiteral("control character 0x%1").arg(code, 2, 16, QLatin1Char('0'));
        else
            names << QStringLiteral("\"%1\"").arg(QLatin1Char(c));
    }
    return names.join(QLatin1String(", "));
}

} // namespace

TWriteSettingsWorkflow::TWriteSettingsWorkflow(TCommandLink& link, TSettingsModel& settings,
                                               TSettingsWorkflowHost& host)
    : FLink(link), FSettings(settings), FHost(host), FTransfer(link)
{
}

void TWriteSettingsWorkflow::SetHistory(const TSettingsHistory* history, bool readFirst)
{
    FHistory = history;
    FReadFirst = readFirst;
}

TWriteSettingsWorkflow::TOutcome TWriteSettingsWorkflow::Run(bool dryRun)
{
    const std::optional<TdataM90> given = std::exchange(FHeld, std::nullopt);
    FFailure.clear();
    FBackup.clear();
    FNotes.clear();
    FChanges.clear();
    FSent.clear();
    FStored = false;
    FFailedStep.clear();
    FFailedResult = TTransactResult::Answered;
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
    FLink.WaitTicks(FLink.ResponseTimeout());
    {
        const TLinkModeRestore mode(FLink);
        QList<QByteArray> changes = FSettings.Working.GetCommands();
        RemoveCommon(changes, FSettings.Instrument.GetCommands());
        if (!dryRun && !FHost.ConfirmWrite(FSettings.Instrument, FSettings.Working))
            return TOutcome::Declined;
        // Nothing is sent before what the indicator holds is kept.
        if (!dryRun && !changes.isEmpty() && !MakeBackup(given)) {
            if (FTransfer.Result() == TBatchTransfer::TResult::ConnectionLost)
                return Lost();
            FHost.Inform(FFailure);
            return TOutcome::BackupFailed;
        }
        if (ReadBuildSettings(changes)) {
            FChanges = changes;
            NoteUnsendable();
            if (dryRun)
                return TOutcome::DryRun;
            // The indicator lacks these: in step again only once they are written and stored.
            FSettings.SetInStep(false);
            // Ends here, before the final "TDD1": nothing has been written.
            if (!PasscodeStep())
                return FOutcome;
            if (WriteChanges()) {
                Store(true);
                Store(false);
                if (FFailedStep.isEmpty()) {
                    FOutcome = TOutcome::Written;
                } else {
                    FOutcome = TOutcome::StoreFailed;
                    FFailure = StoreFailure();
                }
                // A text sent without some of its characters is not what the record holds.
                FSettings.SetInStep(FStored && FNotes.isEmpty());
            } else if (FTransfer.Result() == TBatchTransfer::TResult::ConnectionLost) {
                WriteFailed();
                return Lost();
            } else {
                // The answer to the transfer's last send may still be on its way: it must not
                // pass for the answer to "TDD1" (the build read below waits the same way).
                FLink.WaitTicks(FLink.ResponseTimeout());
                Store(false);
                WriteFailed();
            }
        } else if (dryRun) {
            return FFailure.isEmpty() ? TOutcome::DryRun : TOutcome::BuildReadFailed;
        } else if (!FFailure.isEmpty() && FTransfer.Result() == TBatchTransfer::TResult::ConnectionLost) {
            return Lost();
        } else if (!FFailure.isEmpty()) {
            // The build read broke off: the indicator may hold anything, so the settings are
            // not marked as in step with it.
            FOutcome = TOutcome::BuildReadFailed;
            FLink.WaitTicks(FLink.ResponseTimeout()); // a late answer to its last query
            Store(false);
            Store(false);
        } else {
            Store(false);
            Store(false);
            if (FFailedStep.isEmpty()) {
                FOutcome = TOutcome::NothingToWrite;
                FSettings.SetInStep(true);
            } else {
                FOutcome = TOutcome::StoreFailed;
                FFailure = StoreFailure();
            }
        }
    }
    if (FFailedResult == TTransactResult::ConnectionLost)
        return Lost();
    if (FOutcome == TOutcome::StoreFailed)
        FHost.Inform(FFailure);
    for (const QString& note : FNotes)
        FHost.Inform(note);
    FHost.UpdateStatusText();
    return FOutcome;
}

// Keeps what the indicator holds in its unit's history; false with Failure() saying why.
bool TWriteSettingsWorkflow::MakeBackup(const std::optional<TdataM90>& given)
{
    if (!FHistory)
        return true;
    TdataM90 held = given.value_or(FSettings.Instrument);
    const bool readNow = FReadFirst && !given;
    QString why;
    if (readNow && !ReadHeld(held)) {
        why = TransferFailure(FTransfer);
        if (FTransfer.Result() == TBatchTransfer::TResult::Ok)
            why = FFailure;
    } else {
        try {
            FBackup = FHistory->SaveSettings(held, QDateTime::currentDateTime());
            if (OnBackup)
                OnBackup(FBackup);
            return true;
        } catch (const kx::ViewerError& e) {
            why = e.message();
        }
    }
    FFailure =
        QStringLiteral("No backup of the indicator's settings could be made (%1): nothing written").arg(why);
    return false;
}

// Every setting the indicator holds, into held; false when one could not be read.
bool TWriteSettingsWorkflow::ReadHeld(TdataM90& held)
{
    const TLinkModeRestore mode(FLink);
    FLink.SetLinkMode(lmReadTransfer);
    FHost.BlankDisplay();
    QList<QByteArray> queries, prefixes;
    TdataM90::GetQueries(true, queries, prefixes);
    FTransfer.LoadTransfer(queries, prefixes);
    if (FHost.RunTransfer(FTransfer, QStringLiteral("Back Up Settings from Instrument")) !=
        TBatchTransfer::TResult::Ok) {
        FLink.WaitTicks(FLink.ResponseTimeout()); // a late answer to its last query
        return false;
    }
    FFailure = UnreadReplyFailure(queries, FTransfer.Expected());
    if (!FFailure.isEmpty())
        return false;
    held = TdataM90();
    held.ApplyLines(FTransfer.Expected());
    return true;
}

bool TWriteSettingsWorkflow::ReadBuildSettings(QList<QByteArray>& changes)
{
    if (!FLink.Connected() || changes.isEmpty())
        return false;
    const TLinkModeRestore mode(FLink);
    FLink.SetLinkMode(lmReadTransfer);
    FHost.BlankDisplay();
    QList<QByteArray> queries, prefixes;
    TdataM90::GetQueries(false, queries, prefixes);
    FTransfer.LoadTransfer(queries, prefixes);
    if (FHost.RunTransfer(FTransfer, QStringLiteral("Read Build Settings from Instrument")) !=
        TBatchTransfer::TResult::Ok) {
        FFailure = TransferFailure(FTransfer);
        if (FTransfer.Result() != TBatchTransfer::TResult::Cancelled)
            FHost.Inform(FFailure);
        return false;
    }
    // The build replies are only compared, never taken into a record.
    RemoveCommon(changes, FTransfer.Expected());
    return !changes.isEmpty();
}

// The indicator asks for its passcode only when build settings change and it says it has one.
// A "PCD?" without a valid answer says nothing about a passcode: nothing is written then.
bool TWriteSettingsWorkflow::PasscodeStep()
{
    if (!TdataM90::HasBuildCommands(FChanges))
        return true;
    const QByteArray query = kx::Query(kx::Cmd::PCD);
    if (!FLink.Transact(query, false, &TCommandLink::IntegerReply, kx::Mnemonic(kx::Cmd::PCD))) {
        const TTransactResult result = FLink.LastResult();
        FOutcome =
            result == TTransactResult::ConnectionLost ? TOutcome::ConnectionLost : TOutcome::PasscodeUnknown;
        FFailure = result == TTransactResult::ConnectionLost
                       ? kx::ConnectionLostText()
                       : QStringLiteral("Passcode query failed: %1; nothing written")
                             .arg(kx::DescribeFailure(query, result));
        return false;
    }
    if (FLink.ReplyValue() == 0)
        return true;
    const std::optional<QByteArray> passcode = FHost.AskPasscode();
    if (!passcode) {
        FOutcome = TOutcome::PasscodeCancelled;
        FFailure = QStringLiteral("Passcode needed: nothing written");
        return false;
    }
    if (FLink.Transact(kx::Command(kx::Cmd::PCD, *passcode), false, &TCommandLink::CheckedAckReply))
        return true;
    const TTransactResult result = FLink.LastResult();
    if (result == TTransactResult::ConnectionLost) {
        FOutcome = TOutcome::ConnectionLost;
        FFailure = kx::ConnectionLostText();
    } else if (result == TTransactResult::Refused) {
        FOutcome = TOutcome::PasscodeRefused;
        FFailure = QStringLiteral("Passcode refused: nothing written");
    } else {
        FOutcome = TOutcome::PasscodeUnknown;
        FFailure = QStringLiteral("Passcode not confirmed: %1; nothing written")
                       .arg(kx::DescribeFailure(kx::Command(kx::Cmd::PCD), result));
    }
    return false;
}

bool TWriteSettingsWorkflow::WriteChanges()
{
    FLink.SetLinkMode(lmWriteTransfer);
    FHost.BlankDisplay();
    FTransfer.LoadTransfer(FSent, FSent); // every write awaits its "0"
    FTransfer.ExpectAcknowledgements();
    if (FHost.RunTransfer(FTransfer, QStringLiteral("Write Settings to Instrument")) !=
        TBatchTransfer::TResult::Ok)
        return false;
    FSettings.Instrument.ApplyLines(FSent);
    return true;
}

// The transfer broke off at one setting: those before it reached the indicator, and the
// copy of the indicator's settings takes them, so the next write sends only the rest.
void TWriteSettingsWorkflow::WriteFailed()
{
    const int confirmed = std::min(FTransfer.TransferIndex(), int(FSent.size()));
    FSettings.Instrument.ApplyLines(FSent.mid(0, confirmed));
    FOutcome = TOutcome::TransferFailed;
    if (FTransfer.Result() == TBatchTransfer::TResult::ConnectionLost) {
        FFailure = kx::ConnectionLostText();
        FHost.Inform(FFailure);
        return;
    }
    const QString setting =
        confirmed < FChanges.size() ? SettingNames::SettingName(FChanges[confirmed]) : QString();
    QString what;
    if (FTransfer.Result() == TBatchTransfer::TResult::Cancelled)
        what = QStringLiteral("Cancelled at %1").arg(setting);
    else if (!FTransfer.RefusedCommand().isEmpty())
        what = QStringLiteral("%1 was refused").arg(setting);
    else if (FTransfer.Result() == TBatchTransfer::TResult::Unreadable)
        what = QStringLiteral("%1 was not acknowledged: %2")
                   .arg(setting, kx::DescribeFailure(FTransfer.FailedCommand(), TTransactResult::Unreadable));
    else
        what = QStringLiteral("Instrument Not Responding: %1 not answered").arg(setting);
    QString before;
    if (confirmed == 0)
        before = QStringLiteral("nothing was written before it");
    else if (FStored)
        before = confirmed == 1 ? QStringLiteral("the setting sent before it was stored")
                                : QStringLiteral("the %1 settings sent before it were stored").arg(confirmed);
    else
        before = (confirmed == 1
                      ? QStringLiteral("the setting sent before it was not stored")
                      : QStringLiteral("the %1 settings sent before it were not stored").arg(confirmed)) +
                 QStringLiteral(": ") + kx::DescribeFailure(FFailedStep, FFailedResult);
    FFailure = what + QStringLiteral("; ") + before;
    if (FTransfer.Result() != TBatchTransfer::TResult::Cancelled || confirmed > 0)
        FHost.Inform(FFailure);
}

// "TDD1" makes the indicator keep its settings; "PCD" without digits locks it again.
void TWriteSettingsWorkflow::Store(bool alsoLock)
{
    const THourglass hourglass(FHost);
    Step(StoreCommand());
    if (alsoLock)
        Step(kx::Command(kx::Cmd::PCD));
}

// One of the final transactions; after a lost line none is tried.
bool TWriteSettingsWorkflow::Step(const QByteArray& command)
{
    if (FFailedResult == TTransactResult::ConnectionLost)
        return false;
    if (FLink.Transact(command, false, &TCommandLink::CheckedAckReply)) {
        if (command == StoreCommand())
            FStored = true;
        return true;
    }
    if (FFailedStep.isEmpty() || FLink.LastResult() == TTransactResult::ConnectionLost) {
        FFailedStep = command;
        FFailedResult = FLink.LastResult();
    }
    return false;
}

QString TWriteSettingsWorkflow::StoreFailure() const
{
    const QString step = kx::DescribeFailure(FFailedStep, FFailedResult);
    if (FStored)
        return QStringLiteral("settings stored, but %1").arg(step);
    if (FChanges.isEmpty())
        return QStringLiteral("settings not stored: %1").arg(step);
    return QStringLiteral("settings sent but not stored: %1").arg(step);
}

void TWriteSettingsWorkflow::NoteUnsendable()
{
    FSent.clear();
    for (const QByteArray& line : FChanges) {
        QByteArray leftOut;
        FSent.append(TdataM90::SendableCommand(line, &leftOut));
        if (!leftOut.isEmpty())
            FNotes << QStringLiteral("%1 sent without %2, which a command cannot carry")
                          .arg(SettingNames::SettingName(line), CharactersText(leftOut));
    }
}

TWriteSettingsWorkflow::TOutcome TWriteSettingsWorkflow::Lost()
{
    FOutcome = TOutcome::ConnectionLost;
    FFailure = kx::ConnectionLostText();
    FHost.UpdateStatusText();
    return FOutcome;
}
