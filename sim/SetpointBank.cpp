#include "SetpointBank.h"
#include "SettingsStore.h"

namespace kxsim
{

namespace
{
enum Type { None = 0, Active = 1, Motion = 2, Zero = 3, Error = 4, Net = 5 };
}

quint8 SetpointBank::update(const ScaleModel::Reading& r)
{
    quint8 out = 0;
    for (int n = 1; n <= 8; ++n) {
        const int type = m_store.number("LIV", n, 0);
        bool on = false;
        switch (type) {
        case None:
            break;
        case Motion:
            on = r.motion;
            break;
        case Zero:
            on = r.centreZero;
            break;
        case Error:
            on = r.overload || r.underload;
            break;
        case Net:
            on = r.netMode;
            break;
        default:
            on = weightActive(n, r);
            break; // Active and the types beyond the list
        }
        const bool lowLogic = m_store.number("LIV", n, 6) == 2;
        if (type != None && on != lowLogic)
            out |= quint8(1u << (n - 1));
    }
    m_outputs = out;
    return out;
}

// Over: on from target minus in-flight upwards, off again only below that by the hysteresis;
// Under mirrors it.
bool SetpointBank::weightActive(int n, const ScaleModel::Reading& r)
{
    const qint64 w = m_store.number("LIV", n, 1) == 2 ? r.net : r.gross;
    const qint64 target = m_store.number("LIV", n, 3);
    const qint64 inflight = m_store.number("LIV", n, 4);
    const qint64 hysteresis = m_store.number("LIV", n, 5);
    bool& active = m_active[n - 1];
    if (m_store.number("LIV", n, 2) == 2) {
        const qint64 on = target + inflight;
        active = active ? w <= on + hysteresis : w <= on;
    } else {
        const qint64 on = target - inflight;
        active = active ? w >= on - hysteresis : w >= on;
    }
    return active;
}

} // namespace kxsim
