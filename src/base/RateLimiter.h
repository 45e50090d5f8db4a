#pragma once
// Runs an action at most once per interval however often it is asked for: the first request
// after a quiet interval runs at once, later ones are folded into one run when the interval
// is up. For repaints that replies can ask for a hundred times a second.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace kx
{

class RateLimiter : public QObject
{
public:
    RateLimiter(int intervalMs, std::function<void()> action, QObject* parent = nullptr);

    void Request();
    // Runs a request still waiting now.
    void Flush();

private:
    void Run();

    int FIntervalMs;
    std::function<void()> FAction;
    QElapsedTimer FSinceRun;
    QTimer FLater;
};

} // namespace kx
