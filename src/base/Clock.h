#pragma once
// The one clock: key hold times, logging time stamps and traffic log stamps read it,
// so tests can step time.
#include <QDateTime>
#include <QtGlobal>

namespace kx
{

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock (never goes back), for durations.
    virtual qint64 steadyMs() const = 0;
    // The local wall-clock time, for stamps.
    virtual QDateTime now() const = 0;
};

// The clock in use: the system's unless a test installed another.
Clock& clock();
// Installs a clock (not owned); nullptr brings back the system's.
void setClock(Clock* c);

} // namespace kx
