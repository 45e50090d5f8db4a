#pragma once
// A clock for tests that moves only when told; installs itself for its lifetime.
#include "Clock.h"

namespace kxtest
{

class ManualClock final : public kx::Clock
{
public:
    ManualClock() : m_now(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6))) { kx::setClock(this); }
    ~ManualClock() override { kx::setClock(nullptr); }
    qint64 steadyMs() const override { return m_ms; }
    QDateTime now() const override { return m_now.addMSecs(m_ms); }
    void advance(qint64 ms) { m_ms += ms; }
    void setNow(const QDateTime& t) { m_now = t.addMSecs(-m_ms); }

private:
    qint64 m_ms = 0;
    QDateTime m_now;
};

} // namespace kxtest
