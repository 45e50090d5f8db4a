#pragma once
// TPollCycle chooses the one poll a free link sends in a tick, by link mode: nine display
// polls and one status query on the Display and Calibration pages, and whatever a subsystem
// provides for its own mode (the weight samples of polled logging), nothing elsewhere.
#include "CommandLink.h"

#include <QByteArray>
#include <array>
#include <functional>

class TPollCycle
{
public:
    static constexpr int StatusPollCycle = 10;

    // The poll to send for a mode in this tick; empty: none.
    using TPollProvider = std::function<QByteArray()>;

    explicit TPollCycle(TCommandLink& link) : FLink(link) {}

    // Called only while connected, with no poll outstanding and no transaction waiting.
    void PollStep();
    // Starts the cycle again with nine display polls before the status query.
    void Reset() { FStatusPollCountdown = StatusPollCycle; }

    // Installs the poll of a mode, replacing the built-in display cycle for lmDisplay and
    // lmCalibration; an unset provider brings the built-in behaviour back. Every provided
    // poll waits while the link's polling is suspended.
    void SetPollProvider(TLinkMode mode, TPollProvider provider);

private:
    void DisplayPoll();
    void Send(const QByteArray& command, TPollKind kind);

    TCommandLink& FLink;
    int FStatusPollCountdown = StatusPollCycle;
    std::array<TPollProvider, TCommandLink::ModeCount> FProviders;
};
