#pragma once
// Turns SIGTERM and SIGINT into a normal quit of the event loop, so the simulator cleans up
// (the pty's symlink) however it is stopped.
#include <QObject>
#include <memory>

class QSocketNotifier;

namespace kxsim
{

class ExitSignals : public QObject
{
    Q_OBJECT
public:
    explicit ExitSignals(QObject* parent = nullptr);
    ~ExitSignals() override;

signals:
    void exitRequested(int signal);

private:
    void readSignal();
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace kxsim
