#pragma once
// The indicator's front: the five keys with their modes (lock, normal, immediate) and the
// Function key's job, the total, hold, and what the LCD and the status word show.
#include "DisplayEncoder.h"
#include "ScaleModel.h"
#include <QByteArray>
#include <optional>

namespace kxsim
{

class SettingsStore;
class SetpointBank;

class FrontPanel
{
public:
    FrontPanel(const SettingsStore& store, ScaleModel& scale, SetpointBank& setpoints);

    // Key 1 to 4 or 6, held or short; false for a key the indicator does not have.
    bool press(int key, bool held, qint64 nowMs);
    // Runs a key that waits for the scale to settle, once it has.
    void update(qint64 nowMs);

    QByteArray displayData(qint64 nowMs, bool calibrating);
    // ESR: overload 1, underload 2, motion 4, centre of zero 8, net 16, calibrating 32, hold 64.
    quint16 statusWord(bool calibrating);

private:
    enum class Action { Zero, Tare, ClearTare, GrossNet, Print, ShowTotal, Function };
    void run(Action a, qint64 nowMs);
    void runFunction(qint64 nowMs);
    void addAnnunciators(DisplayEncoder& lcd, const ScaleModel::Reading& r, quint8 outputs, bool showsWeight);

    const SettingsStore& m_store;
    ScaleModel& m_scale;
    SetpointBank& m_setpoints;
    std::optional<Action> m_pending;
    qint64 m_pendingUntil = 0;
    qint64 m_total = 0;
    qint64 m_showTotalUntil = 0;
    std::optional<qint64> m_held; // shown weight frozen by Hold or Peak Hold
    bool m_peak = false;
};

} // namespace kxsim
