#pragma once
// TQuitSignals turns SIGTERM, SIGHUP and SIGINT (a logout, a kill, Ctrl+C in the terminal that
// started the program) into a normal end of the window, so the configuration is written back
// as when the user closes it.
#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

class TQuitSignals : public QObject
{
    Q_OBJECT
public:
    // onQuit runs on the user-interface thread, once per signal received.
    explicit TQuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~TQuitSignals() override;

private:
    void ReadSignal();

    std::function<void()> FOnQuit;
    std::unique_ptr<QSocketNotifier> FNotifier;
};
