/*
 * Decides which faults a run shows: refused commands, junk bytes and faults aimed at commands by
 * their prefix. Rates and faults are read from the options at each call, while the random source
 * and the match counts carry over between calls.
 */
#include "FaultInjector.h"

namespace kxsim
{

FaultInjector::FaultInjector(const SimOptions& options) : m_options(options), m_rng(options.seed) {}

bool FaultInjector::roll(double probability)
{
    // A zero rate returns before drawing, so a fault that is switched off takes no numbers from
    // the shared sequence.
    if (probability <= 0.0)
        return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng) < probability;
}

bool FaultInjector::reject()
{
    return roll(m_options.rejectRate);
}

// Characters that cannot be mistaken for an acknowledgement, a number or display data.
QByteArray FaultInjector::noise()
{
    if (!roll(m_options.noiseRate))
        return {};
    static const char Junk[] = "#%&*@~xyzqwjkXYZ!";
    QByteArray bytes;
    const int n = 1 + int(m_rng() % 8);
    for (int i = 0; i < n; ++i)
        bytes.append(Junk[m_rng() % (sizeof(Junk) - 1)]);
    return bytes;
}

std::optional<CommandFault::Kind> FaultInjector::commandFault(const QByteArray& command)
{
    const QList<CommandFault>& faults = m_options.commandFaults;
    if (m_faultCounts.size() < std::size_t(faults.size()))
        m_faultCounts.resize(std::size_t(faults.size()), 0);
    std::optional<CommandFault::Kind> chosen;
    for (qsizetype i = 0; i < faults.size(); ++i) {
        const CommandFault& f = faults[i];
        if (!command.startsWith(f.prefix))
            continue;
        // Counted even when an earlier fault was already chosen: with two faults on one prefix and
        // nth 1 and 2, the first match gets the first fault and the second match the other.
        const int seen = ++m_faultCounts[std::size_t(i)];
        if (!chosen && (f.nth == 0 || f.nth == seen))
            chosen = f.kind;
    }
    return chosen;
}

QByteArray FaultInjector::longReply()
{
    return QByteArray(70000, '7');
}

} // namespace kxsim
