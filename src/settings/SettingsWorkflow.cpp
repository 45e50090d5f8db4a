/*
 * Scope guards that save the link's polling state or mode when constructed and restore it when
 * destroyed.
 */
#include "SettingsWorkflow.h"

#include "CommandLink.h"

TPollingSuspended::TPollingSuspended(TCommandLink& link) : FLink(link), FWas(link.PollingSuspended())
{
    FLink.SuspendPolling();
}

TPollingSuspended::~TPollingSuspended()
{
    // Polling found suspended stays suspended, so guards can nest.
    if (FWas)
        FLink.SuspendPolling();
    else
        FLink.ResumePolling();
}

TLinkModeRestore::TLinkModeRestore(TCommandLink& link) : FLink(link), FMode(link.LinkMode()) {}

TLinkModeRestore::~TLinkModeRestore()
{
    FLink.SetLinkMode(FMode);
}
