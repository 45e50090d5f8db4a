/*
 * Request either runs the action at once or starts a single-shot timer for the rest of the
 * interval; while that timer is active, further requests add nothing.
 */
#include "RateLimiter.h"

namespace kx
{

RateLimiter::RateLimiter(int intervalMs, std::function<void()> action, QObject* parent)
    : QObject(parent), FIntervalMs(intervalMs), FAction(std::move(action))
{
    FLater.setSingleShot(true);
    connect(&FLater, &QTimer::timeout, this, &RateLimiter::Run);
}

void RateLimiter::Request()
{
    if (FLater.isActive())
        return;
    const qint64 since = FSinceRun.isValid() ? FSinceRun.elapsed() : FIntervalMs;
    if (since >= FIntervalMs)
        Run();
    else
        FLater.start(static_cast<int>(FIntervalMs - since));
}

void RateLimiter::Flush()
{
    if (FLater.isActive()) {
        FLater.stop();
        Run();
    }
}

void RateLimiter::Run()
{
    // Started before the action, so the action's own duration counts towards the interval.
    FSinceRun.start();
    FAction();
}

} // namespace kx
