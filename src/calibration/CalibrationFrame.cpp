/*
 * Wraps a calibration action in a lock and unlock step and gives it the exchanges it needs. Run
 * calls BeginCalibration, the action and EndCalibration, closes a log entry still open and passes
 * on whatever the action raised. Inside the action, Command and Query go through the link, and of
 * the two only Command writes to the log.
 */
#include "CalibrationFrame.h"

#include "CalibrationHost.h"
#include "CommandLink.h"
#include "CommandTable.h"
#include "DialogService.h"
#include "SettingsModel.h"
#include "ViewerError.h"

TCalibrationFrame::TCalibrationFrame(TCommandLink& link, TSettingsModel& settings, TCalibrationHost& host)
    : FLink(link), FSettings(settings), FHost(host)
{
}

void TCalibrationFrame::BeginCalibration()
{
    // Set before the host and link are called, so a Run made from inside one of those calls
    // returns at once.
    FBusy = true;
    FHost.SetCalibrating(true);
    FLink.SetCalibrationBusy(true);
    // A reply to a poll already on its way arrives and is consumed before the first command.
    FLink.WaitTicks(FLink.ResponseTimeout());
    FHost.ShowCalibrationDisplay(BusyDisplay);
}

void TCalibrationFrame::EndCalibration()
{
    FLink.SetCalibrationBusy(false);
    FHost.SetCalibrating(false);
    FHost.UpdateStatusText();
    FBusy = false;
}

void TCalibrationFrame::Run(const std::function<bool()>& action)
{
    // The locked window keeps a second action from starting; a stray call must not unlock it.
    if (FBusy)
        return;
    bool readSettings = false;
    BeginCalibration();
    try {
        readSettings = action();
    } catch (const kx::ViewerError& e) {
        // The entry takes the error's text as its outcome; if the action began none, or ended it
        // itself, this changes nothing.
        FLog.End(e.message());
        EndCalibration();
        throw;
    } catch (...) {
        FLog.End(QStringLiteral("failed"));
        EndCalibration();
        throw;
    }
    if (FLog.Running())
        FLog.End(QStringLiteral("done"));
    EndCalibration();
    // Read after unlocking and outside the try, so trouble here cannot alter the logged outcome.
    if (readSettings)
        FHost.ReadSettings();
}

void TCalibrationFrame::RequireConnection() const
{
    if (!FLink.Connected())
        throw kx::ViewerError(QStringLiteral("No instrument connected"));
}

bool TCalibrationFrame::Command(const QByteArray& command, int ticks)
{
    // Logged before the exchange, so a refused or unanswered command still appears in the entry.
    FLog.Sent(command);
    return FLink.TransactTimed(command, false, ticks > 0 ? ticks : FLink.ResponseTimeout(),
                               &TCommandLink::CheckedAckReply);
}

std::optional<qint32> TCalibrationFrame::Query(kx::Cmd cmd)
{
    if (!FLink.Transact(kx::Query(cmd), false, &TCommandLink::IntegerReply, kx::Mnemonic(cmd)))
        return std::nullopt;
    return FLink.ReplyValue();
}

bool TCalibrationFrame::AskSaveCalibration(const QString& question)
{
    if (!kx::dialogs().askYesNo(
            !question.isEmpty()
                ? question
                : QStringLiteral("Save calibration in indicator? If you select 'No' here, "
                                 "'Write Settings' can be used later to save the calibration.")))
        return false;
    StoreCalibration();
    return true;
}

void TCalibrationFrame::StoreCalibration()
{
    if (!Command(kx::Command(kx::Cmd::TDD, 1) + ';'))
        throw kx::ViewerError(QStringLiteral("Save settings to indicator failed"));
    // Reached only once the store was acknowledged; a failed one leaves the flag as it was.
    FSettings.SetInStep(false);
}
