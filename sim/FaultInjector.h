#pragma once
// The misbehaviour asked for on the command line, decided by one seeded random source so a
// test run can be repeated: rejected commands and garbage bytes between replies.
#include "SimOptions.h"
#include <QByteArray>
#include <random>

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

private:
    bool roll(double probability);

    const SimOptions& m_options; // read at every roll: Simulator::clearFaults() ends the faults
    std::mt19937 m_rng;
};

} // namespace kxsim
