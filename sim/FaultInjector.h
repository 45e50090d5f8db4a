#pragma once
// The misbehaviour asked for on the command line, decided by one seeded random source so a
// test run can be repeated: rejected commands and garbage bytes between replies.
#include "SimOptions.h"
#include <QByteArray>
#include <optional>
#include <random>
#include <vector>

namespace kxsim
{

class FaultInjector
{
public:
    explicit FaultInjector(const SimOptions& options);
    // True when this command is to be answered with "?" instead of being carried out.
    bool reject();
    // Garbage to send before the next reply (a short line of its own), or nothing.
    QByteArray noise();
    // The fault aimed at this command, if any (counts the command for the nth-only faults).
    std::optional<CommandFault::Kind> commandFault(const QByteArray& command);
    // A reply longer than any the indicator sends.
    static QByteArray longReply();
    // A line that reads as nothing the indicator would say.
    static QByteArray garbledReply() { return "#~garbled~#"; }

private:
    bool roll(double probability);

    const SimOptions& m_options; // read at every roll: Simulator::clearFaults() ends the faults
    std::mt19937 m_rng;
    std::vector<int> m_faultCounts; // matching commands seen, one count per command fault
};

} // namespace kxsim
