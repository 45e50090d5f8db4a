#include "SimClock.h"

namespace kxsim
{

SimClock::SimClock(bool manual, QObject* parent) : QObject(parent), m_manual(manual)
{
    m_real.start();
}

void SimClock::advance(qint64 ms)
{
    if (!m_manual || ms <= 0)
        return;
    m_manualMs += ms;
    emit advanced();
}

} // namespace kxsim
