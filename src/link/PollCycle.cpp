/*
 * Each step sends at most one command. A provider installed for the link mode takes precedence
 * over the built-in display cycle, and both end in Send, which also tells the link which kind of
 * poll went out.
 */
#include "PollCycle.h"

#include "CommandTable.h"

void TPollCycle::SetPollProvider(TLinkMode mode, TPollProvider provider)
{
    if (mode < TCommandLink::ModeCount)
        FProviders[mode] = std::move(provider);
}

void TPollCycle::PollStep()
{
    if (FLink.PollingSuspended() || FLink.LinkMode() >= TCommandLink::ModeCount)
        return;
    if (const TPollProvider& provider = FProviders[FLink.LinkMode()]) {
        const QByteArray command = provider();
        // An empty command still ends the step, so a mode with a provider does not fall back to
        // the display cycle.
        if (!command.isEmpty())
            Send(command, pkMode);
        return;
    }
    if ((FLink.LinkMode() == lmDisplay || FLink.LinkMode() == lmCalibration) && !FLink.CalibrationBusy())
        DisplayPoll();
}

// After Reset the first nine polls are display polls and the tenth asks for the status.
void TPollCycle::DisplayPoll()
{
    if (FStatusPollCountdown > 0)
        --FStatusPollCountdown;
    if (FStatusPollCountdown == 0) {
        static const QByteArray statusQuery = kx::Query(kx::Cmd::ESR) + ';';
        Send(TCommandLink::AddressPrefix(FLink.UnitAddress()) + statusQuery, pkStatus);
        // The tenth call takes the countdown from 1 to 0 and refills it here; left at 0, each
        // later poll would be a status query.
        FStatusPollCountdown = StatusPollCycle;
    } else {
        static const QByteArray displayPoll = kx::Query(kx::Cmd::FPL) + ';';
        Send(displayPoll, pkDisplay);
    }
}

void TPollCycle::Send(const QByteArray& command, TPollKind kind)
{
    FLink.SendCommand(command, false);
    FLink.PollSent(kind);
}
