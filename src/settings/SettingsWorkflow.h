#pragma once
// What every settings workflow holds while it runs: the poll gate and the link mode.
#include "CommandLink.h"

// Keeps the poll loop silent while it lives, however the workflow ends.
class TPollingSuspended
{
public:
    explicit TPollingSuspended(TCommandLink& link);
    ~TPollingSuspended();
    TPollingSuspended(const TPollingSuspended&) = delete;
    TPollingSuspended& operator=(const TPollingSuspended&) = delete;

private:
    TCommandLink& FLink;
    bool FWas;
};

// Puts back the link mode it found, however the workflow ends.
class TLinkModeRestore
{
public:
    explicit TLinkModeRestore(TCommandLink& link);
    ~TLinkModeRestore();
    TLinkModeRestore(const TLinkModeRestore&) = delete;
    TLinkModeRestore& operator=(const TLinkModeRestore&) = delete;

private:
    TCommandLink& FLink;
    TLinkMode FMode;
};
