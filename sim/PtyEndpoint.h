#pragma once
// The indicator's serial line as a pseudo-terminal: the program opens the slave (through a
// symlink at a path of the user's choice) as if it were a serial port. The slave stays open
// here too, so the master never reads EIO and spins while no program holds the port.
#include "SimOptions.h"
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <memory>

class QSocketNotifier;

namespace kxsim
{

class Indicator;
class FaultInjector;
class ClientSession;

class PtyEndpoint : public QObject
{
    Q_OBJECT
public:
    PtyEndpoint(Indicator& indicator, FaultInjector& faults, const SimOptions& options,
                QObject* parent = nullptr);
    ~PtyEndpoint() override;

    // Makes the pair and points linkPath at the slave; an existing symlink there is replaced.
    bool open(const QString& linkPath, QString* error);
    void close();
    QString slaveName() const { return m_slaveName; }
    QString linkPath() const { return m_linkPath; }

signals:
    void traffic(const QByteArray& line);

private:
    void readMaster();
    void write(const QByteArray& bytes);
    void flushPending();
    void dropUnread();

    Indicator& m_indicator;
    FaultInjector& m_faults;
    const SimOptions& m_options;
    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
    QString m_linkPath;
    // Removed before the descriptor is closed, hence owned here rather than by the Qt parent.
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    ClientSession* m_session = nullptr;
    QByteArray m_pending; // bytes the line could not take yet
    // Bytes sent while no program holds the line are lost, as on a real line, rather than
    // waiting in the pty for the next program to open it and mistake them for replies.
    QTimer m_unreadCheck;
    qint64 m_queuedBefore = 0;
    qint64 m_writtenSince = 0;
};

} // namespace kxsim
