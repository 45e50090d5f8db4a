#pragma once
// The viewer against a simulated indicator: a configuration in a temporary folder, the
// simulator in-process (TCP on a free port, or a pty), and the main window with the data
// files of the build, recording every command it sends and every tick of its timer.
#include "FrmMain.h"
#include "ScriptedDialogs.h"
#include "SimOptions.h"

#include <QByteArray>
#include <QList>
#include <memory>

class TdatViewer;
namespace kxsim
{
class Simulator;
}

class ViewerRig
{
public:
    static kxsim::SimOptions TcpSim();
    // serial: the window reaches the simulator over its pty instead of TCP.
    // general: more lines for the configuration's [General] section.
    explicit ViewerRig(kxsim::SimOptions sim = TcpSim(), bool serial = false, const QByteArray& general = {});
    ~ViewerRig();

    // Connects as if the connection dialog had been confirmed with the configured values.
    void Connect();
    bool WaitForSent(int count, int timeoutMs = 15000);
    // The commands sent from index `from` on.
    QList<QByteArray> SentFrom(int from) const { return sent.mid(from); }
    // The last display data the simulator sent, without its terminator.
    QByteArray LastDisplayReply() const;

    kxtest::ScriptedDialogs dialogs;
    QString dir;
    std::unique_ptr<kxsim::Simulator> sim;
    std::unique_ptr<TdatViewer> dat;
    std::unique_ptr<TFrmMain> window;
    QList<QByteArray> sent;     // every command as it went out
    QList<int> sentAtTick;      // the tick of each
    QList<QByteArray> received; // every reply with its terminator
    int ticks = 0;              // ticks of the window's timer since the rig was made

private:
    void WriteConfig(bool serial, const QByteArray& general);
    void Record();
};
