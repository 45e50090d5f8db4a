#include "PollCycle.h"

#include "CommandLink.h"

void TPollCycle::PollStep()
{
    switch (FLink.LinkMode) {
    case lmDisplay:
    case lmCalibration:
        if (!FLink.CalibrationBusy && !FLink.PollingSuspended)
            DisplayPoll();
        break;
    case lmLog:
        if (PolledLogging && PolledLogging() && !FLink.PollingSuspended)
            Send(TCommandLink::AddressPrefix(FLink.UnitAddress) + "MSV?;");
        break;
    default:
        break;
    }
}

// After ResetLink the countdown is at the full cycle, so the first nine polls are display
// polls and the tenth asks for the status.
void TPollCycle::DisplayPoll()
{
    if (FLink.StatusPollCountdown > 0)
        --FLink.StatusPollCountdown;
    if (FLink.StatusPollCountdown == 0) {
        Send(TCommandLink::AddressPrefix(FLink.UnitAddress) + "ESR?;");
        FLink.StatusPollCountdown = TCommandLink::StatusPollCycle;
    } else {
        Send("FPL?;");
    }
}

void TPollCycle::Send(const QByteArray& command)
{
    FLink.SendCommand(command, false);
    FLink.PollWaitTicks = FLink.ResponseTimeout;
}
