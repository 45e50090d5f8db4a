/*
 * Turns key presses into actions on the scale and draws the outcome as LCD segments and a status
 * word. A press runs at once or is left pending, and a later update() runs it when the scale has
 * settled or drops it when its time is up. The total, the held weight and the time until which the
 * total is shown are kept here and shape what displayData() draws. The times passed in must come
 * from one clock, as they are compared with each other.
 */
#include "FrontPanel.h"
#include "PanelNumbering.h"
#include "SetpointBank.h"
#include "SettingsStore.h"

namespace kxsim
{

namespace
{
constexpr int KeyLock = 0;
constexpr int KeyImmediate = 2;
constexpr qint64 WaitForStableMs = 5000;
constexpr qint64 ShowTotalMs = 3000;
enum Function { ShowTotal = 1, ClearTotal = 2, Hold = 6, PeakHold = 7 };
} // namespace

FrontPanel::FrontPanel(const SettingsStore& store, ScaleModel& scale, SetpointBank& setpoints)
    : m_store(store), m_scale(scale), m_setpoints(setpoints)
{
}

// True means that the indicator has the key, not that anything happened: a locked key also gives
// true. Key 5 has no mode and is refused like a number out of range.
bool FrontPanel::press(int key, bool held, qint64 nowMs)
{
    // Key numbers on the wire: 1 Zero, 2 Tare, 3 Gross/Net, 4 Print, 6 Function.
    static const int ModeIndex[] = {-1, 0, 1, 2, 3, -1, 4};
    if (key < 1 || key > 6 || ModeIndex[key] < 0)
        return false;
    const int mode = m_store.number("LBT", ModeIndex[key], 0);
    if (mode == KeyLock)
        return true;
    Action a = Action::Function;
    switch (key) {
    case 1:
        a = Action::Zero;
        break;
    case 2:
        a = held ? Action::ClearTare : Action::Tare;
        break;
    case 3:
        a = Action::GrossNet;
        break;
    case 4:
        a = held ? Action::ShowTotal : Action::Print;
        break;
    default:
        a = Action::Function;
        break;
    }
    const bool needsStable = a == Action::Zero || a == Action::Tare || a == Action::Print;
    // Only immediate mode skips the wait for a stable scale. There is one pending slot, so a
    // second waiting key replaces the first and starts its own 5000 ms: pressed at 10000, it can
    // still run at 15000 but not at 15001.
    if (needsStable && mode != KeyImmediate && !m_scale.stable()) {
        m_pending = a;
        m_pendingUntil = nowMs + WaitForStableMs;
    } else {
        run(a, nowMs);
    }
    return true;
}

void FrontPanel::update(qint64 nowMs)
{
    if (!m_pending)
        return;
    if (nowMs > m_pendingUntil) {
        m_pending.reset();
    } else if (m_scale.stable()) {
        const Action a = *m_pending;
        m_pending.reset();
        run(a, nowMs);
    }
    if (m_peak && m_held)
        m_held = std::max(*m_held, m_scale.reading().shown);
}

void FrontPanel::run(Action a, qint64 nowMs)
{
    switch (a) {
    case Action::Zero:
        m_scale.zero();
        break;
    case Action::Tare:
        m_scale.tare();
        break;
    case Action::ClearTare:
        m_scale.clearTare();
        break;
    case Action::GrossNet:
        m_scale.toggleGrossNet();
        break;
    case Action::Print: {
        const ScaleModel::Reading r = m_scale.reading();
        // A weight that is out of range, zero or negative leaves the total as it was.
        if (!r.overload && !r.underload && r.shown > 0)
            m_total += r.shown;
        break;
    }
    case Action::ShowTotal:
        m_showTotalUntil = nowMs + ShowTotalMs;
        break;
    case Action::Function:
        runFunction(nowMs);
        break;
    }
}

void FrontPanel::runFunction(qint64 nowMs)
{
    switch (m_store.number("RBT", 0, 0)) {
    case ShowTotal:
        m_showTotalUntil = nowMs + ShowTotalMs;
        break;
    case ClearTotal:
        m_total = 0;
        break;
    case Hold:
    case PeakHold:
        // Either hold function releases a weight that is already held, so the key works as a
        // toggle.
        if (m_held) {
            m_held.reset();
        } else {
            m_held = m_scale.reading().shown;
            m_peak = m_store.number("RBT", 0, 0) == PeakHold;
        }
        break;
    default:
        break;
    }
}

QByteArray FrontPanel::displayData(qint64 nowMs, bool calibrating)
{
    update(nowMs);
    const ScaleModel::Reading r = m_scale.reading();
    const quint8 outputs = m_setpoints.update(r);
    DisplayEncoder lcd;
    bool showsWeight = false;
    // The order of these tests is the priority on the LCD: calibration hides the total, the total
    // hides overload and underload, and those hide the held weight. showsWeight stays false unless
    // a weight was really drawn, which keeps the centre-of-zero mark off otherwise.
    if (calibrating) {
        lcd.setText("CAL");
    } else if (nowMs < m_showTotalUntil) {
        if (!lcd.setNumber(m_total, r.decimals))
            lcd.setText("OL");
        lcd.setSegment(kxpanel::Total);
    } else if (r.overload) {
        lcd.setText("OL");
    } else if (r.underload) {
        lcd.setText("UL");
    } else {
        const qint64 shown = m_held ? *m_held : r.shown;
        showsWeight = lcd.setNumber(shown, r.decimals);
        if (!showsWeight)
            lcd.setText("OL");
    }
    addAnnunciators(lcd, r, outputs, showsWeight);
    return lcd.hex();
}

void FrontPanel::addAnnunciators(DisplayEncoder& lcd, const ScaleModel::Reading& r, quint8 outputs,
                                 bool showsWeight)
{
    lcd.setSegment(r.netMode ? kxpanel::Net : kxpanel::Gross);
    lcd.setSegment(kxpanel::CentreZero, showsWeight && r.centreZero && !r.netMode);
    lcd.setSegment(kxpanel::Motion, r.motion);
    lcd.setSegment(kxpanel::Hold, m_held.has_value());
    // Index 0 is a filler because the unit codes start at 1; a code outside 1 to 4 lights no unit.
    static const int Units[] = {-1, kxpanel::UnitG, kxpanel::UnitKg, kxpanel::UnitLb, kxpanel::UnitT};
    const int units = m_store.number("ENU", -1, 0);
    if (units >= 1 && units <= 4)
        lcd.setSegment(Units[units]);
    if (r.dualRange)
        lcd.setSegment(r.range == 2 ? kxpanel::Range2 : kxpanel::Range1);
    // Output n is bit n - 1, so outputs 0x05 lights lamps 1 and 3.
    for (int n = 1; n <= 8; ++n)
        lcd.setSegment(kxpanel::setpointLamp(n), outputs & (1u << (n - 1)));
}

// The centre-of-zero bit is reported in net mode too, where the LCD leaves its mark off. Motion
// with a held weight gives 0x04 + 0x40 = 0x44.
quint16 FrontPanel::statusWord(bool calibrating)
{
    const ScaleModel::Reading r = m_scale.reading();
    quint16 w = 0;
    w |= r.overload ? 0x01 : 0;
    w |= r.underload ? 0x02 : 0;
    w |= r.motion ? 0x04 : 0;
    w |= r.centreZero ? 0x08 : 0;
    w |= r.netMode ? 0x10 : 0;
    w |= calibrating ? 0x20 : 0;
    w |= m_held ? 0x40 : 0;
    return w;
}

} // namespace kxsim
