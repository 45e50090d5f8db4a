#pragma once
// The load put on the simulated platform over time: a script of time:load steps, a load a test
// sets directly, or by default a load that wanders and steps by itself like a busy scale.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <random>

namespace kxsim
{

class LoadProfile
{
public:
    explicit LoadProfile(quint32 seed);
    // "t:load,t:load,..." with t in seconds from start (ascending) and the load in kg; steps
    // may also be separated by ";" or spaces. nullopt with a message when the script is malformed.
    static std::optional<LoadProfile> fromScript(const QByteArray& script, QString* error);

    double targetAt(double seconds);
    // From now on the load is this, whatever the script said.
    void setFixed(double load);

private:
    struct Step {
        double at;
        double load;
    };
    void extendWander(double seconds);

    QList<Step> m_steps;
    bool m_wander = true;
    std::optional<double> m_fixed;
    std::mt19937 m_rng;
};

} // namespace kxsim
