/*
 * Gives the load on the platform at any second since the start. The load is a list of steps, each
 * valid until the next one; a script fills the list once, while the wandering load adds steps as
 * time is asked for. A fixed load overrides both.
 */
#include "LoadProfile.h"
#include <QRegularExpression>

namespace kxsim
{

LoadProfile::LoadProfile(quint32 seed) : m_rng(seed)
{
    m_steps = {{0.0, 0.0}, {1.0, 1250.0}};
}

// "5:100" becomes the steps 0:0 and 5:100, so there is a load from the first second on. Two steps
// may share a time, and the later one then wins. A script of separators alone gives an empty
// platform throughout.
std::optional<LoadProfile> LoadProfile::fromScript(const QByteArray& script, QString* error)
{
    LoadProfile profile(1);
    profile.m_wander = false;
    profile.m_steps.clear();
    const QString text = QString::fromLatin1(script);
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QStringList tl = part.split(QLatin1Char(':'));
        bool okT = false, okL = false;
        const double t = tl.value(0).toDouble(&okT);
        const double load = tl.value(1).toDouble(&okL);
        if (tl.size() != 2 || !okT || !okL || t < 0 ||
            (!profile.m_steps.isEmpty() && t < profile.m_steps.last().at)) {
            if (error)
                *error = QStringLiteral("Invalid load step \"%1\": expected seconds:load in ascending time")
                             .arg(part);
            return std::nullopt;
        }
        profile.m_steps.append({t, load});
    }
    if (profile.m_steps.isEmpty() || profile.m_steps.first().at > 0)
        profile.m_steps.prepend({0.0, 0.0});
    return profile;
}

void LoadProfile::setFixed(double load)
{
    m_fixed = load;
}

double LoadProfile::targetAt(double seconds)
{
    if (m_fixed)
        return *m_fixed;
    if (m_wander)
        extendWander(seconds);
    double load = m_steps.first().load;
    for (const Step& s : m_steps) {
        if (s.at > seconds)
            break;
        load = s.load;
    }
    return load;
}

// The wandering load: held for a few seconds, then taken off or replaced by another one,
// in round figures as a technician's test weights would be.
void LoadProfile::extendWander(double seconds)
{
    std::uniform_real_distribution<double> hold(3.0, 8.0);
    std::uniform_int_distribution<int> weight(1, 50); // up to 2500 kg, well inside the factory full scale
    // Keeps the list more than 10 seconds ahead of the time asked for.
    while (m_steps.last().at <= seconds + 10.0) {
        const Step last = m_steps.last();
        // After a load there is one chance in three of an empty platform; otherwise a draw of 25
        // and a remainder of 3 give 1250 + 1.5 = 1251.5.
        const double next =
            last.load != 0.0 && m_rng() % 3 == 0 ? 0.0 : weight(m_rng) * 50.0 + (m_rng() % 10) * 0.5;
        m_steps.append({last.at + hold(m_rng), next});
        // 64 steps at least 3 seconds apart span 189 seconds or more, so the step in force now is
        // not the one removed.
        if (m_steps.size() > 64)
            m_steps.removeFirst();
    }
}

} // namespace kxsim
