#pragma once
// The indicator's eight setpoint outputs, driven from the weight by each setpoint's type,
// source, direction, target, in-flight, hysteresis and logic (the LIV settings).
#include "ScaleModel.h"
#include <array>

namespace kxsim
{

class SettingsStore;

class SetpointBank
{
public:
    explicit SetpointBank(const SettingsStore& store) : m_store(store) {}
    // Brings every output up to date with this reading; bit n-1 is output n.
    quint8 update(const ScaleModel::Reading& r);
    quint8 outputs() const { return m_outputs; }

private:
    bool weightActive(int n, const ScaleModel::Reading& r);

    const SettingsStore& m_store;
    std::array<bool, 8> m_active{}; // the comparison's state, kept for the hysteresis
    quint8 m_outputs = 0;
};

} // namespace kxsim
