/*
 * Gives callers one replaceable source of time, the system's unless setClock() has installed
 * another.
 */
#include "Clock.h"

#include <QElapsedTimer>

namespace kx
{

namespace
{

class SystemClock final : public Clock
{
public:
    // steadyMs() counts from here, so only differences between two readings mean anything.
    SystemClock() { m_timer.start(); }
    qint64 steadyMs() const override { return m_timer.elapsed(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer m_timer;
};

SystemClock g_system;
Clock* g_current = nullptr;

} // namespace

Clock& clock()
{
    return g_current ? *g_current : g_system;
}
// Only the pointer is kept: the clock must outlive its use here, until another or nullptr is set.
void setClock(Clock* c)
{
    g_current = c;
}

} // namespace kx
