#include "SettingsWorkflow.h"

#include "CommandLink.h"

TPollingSuspended::TPollingSuspended(TCommandLink& link) : FLink(link), FWas(link.PollingSuspended)
{
    FLink.PollingSuspended = true;
}

TPollingSuspended::~TPollingSuspended()
{
    FLink.PollingSuspended = FWas;
}

TLinkModeRestore::TLinkModeRestore(TCommandLink& link) : FLink(link), FMode(link.LinkMode) {}

TLinkModeRestore::~TLinkModeRestore()
{
    FLink.LinkMode = FMode;
}
