#pragma once
// The indicator's command interpreter: takes one command (without address prefix and terminator)
// and answers it as a KX7300 does, from its settings, scale, front panel and calibration.
#include "Calibrator.h"
#include "FrontPanel.h"
#include "ScaleModel.h"
#include "SessionContext.h"
#include "SetpointBank.h"
#include "SettingsStore.h"
#include "SimClock.h"
#include "SimOptions.h"
#include <QByteArray>
#include <memory>

namespace kxsim
{

class Indicator
{
public:
    // Fails (message in error) only when the load script is malformed or the state file unreadable.
    static std::unique_ptr<Indicator> create(const SimOptions& options, const SimClock& clock,
                                             QString* error);

    // The reply, or an empty text when the command has none (MSV?,n answers with samples).
    QByteArray execute(const QByteArray& command, SessionContext& session);
    // One weight sample as "MSV?" answers it.
    QByteArray sample(const SessionContext& session);

    int networkAddress() const { return m_store.number("ADR", -1, 0); }
    int sampleRateHz() const;
    QByteArray unitName() const { return m_store.text("IDN", -1, 0); }
    bool locked() const { return m_locked; }

    SettingsStore& settings() { return m_store; }
    ScaleModel& scale() { return m_scale; }
    Calibrator& calibration() { return m_cal; }
    // Milliseconds since the indicator was switched on.
    qint64 nowMs() const { return m_clock.nowMs(); }
    const SimClock& clock() const { return m_clock; }

private:
    Indicator(const SimOptions& options, const SimClock& clock, LoadProfile profile);
    void update();
    QByteArray front(const QByteArray& rest);
    QByteArray samples(const QByteArray& rest, SessionContext& session);
    QByteArray outputFormat(const QByteArray& rest, SessionContext& session);
    QByteArray passcode(const QByteArray& rest);
    QByteArray calibrate(const QByteArray& mnemonic, const QByteArray& rest);
    QByteArray linearisation(const QByteArray& rest);
    QByteArray blocks(const QByteArray& rest);
    QByteArray setting(const QByteArray& mnemonic, const QByteArray& rest);
    QByteArray store();
    bool loadState(QString* error);
    bool calibrating() { return m_cal.busy(nowMs()); }

    SimOptions m_options;
    const SimClock& m_clock;
    SettingsStore m_store;
    Calibrator m_cal;
    ScaleModel m_scale;
    SetpointBank m_setpoints;
    FrontPanel m_front;
    bool m_locked;
};

} // namespace kxsim
