#pragma once
// TPollCycle chooses the one poll a free link sends in a tick, by link mode: nine display
// polls and one status query on the Display and Calibration pages, weight samples on the
// Log page while logging is polled, nothing elsewhere.
#include <QByteArray>
#include <functional>

class TCommandLink;

class TPollCycle
{
public:
    explicit TPollCycle(TCommandLink& link) : FLink(link) {}

    // Handed to LinkTick: called only while connected, with no poll outstanding and no
    // transaction waiting.
    void PollStep();

    // True while logging runs in polled mode; unset counts as not polled.
    std::function<bool()> PolledLogging;

private:
    void DisplayPoll();
    void Send(const QByteArray& command);

    TCommandLink& FLink;
};
