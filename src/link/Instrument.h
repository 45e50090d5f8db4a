#pragma once
// TInstrument is the indicator as the program drives it: the command link, the 10 ms tick,
// the poll cycle and the connect sequence (settle wait, stop, enquiry). The main window and
// the command-line runner each own one and wire their own parts to its signals.
#include "CommandLink.h"
#include "PollCycle.h"

#include <QObject>
#include <memory>

class QTimer;
struct TComSettings;

class TInstrument : public QObject
{
    Q_OBJECT

public:
    static constexpr int TimerInterval = 10; // ms: one poll tick
    static constexpr int SettleTicks = 100;  // quiet ticks after a connection comes up

    // The tick runs from the start, connected or not.
    explicit TInstrument(QObject* parent = nullptr);
    ~TInstrument() override;

    TCommandLink& Link() { return *FLink; }
    const TCommandLink& Link() const { return *FLink; }

    // --- connection ---
    // Builds the transport the values describe and opens it; nothing while connected or
    // while the connect sequence runs.
    void Connect(const TComSettings& values);
    // Installs a transport built elsewhere (the connection dialog's) and opens it; an old
    // line still up is closed silently with its transport and reported as a disconnect.
    // May throw kx::ViewerError from the transport's Open.
    void ConnectTransport(std::unique_ptr<TIOIface> transport);
    void Disconnect();
    bool Connected() const { return FLink->Connected(); }
    // True while the connect sequence runs (its settle wait and enquiry).
    bool Connecting() const { return FConnecting; }
    // The enquiry of the last connect sequence was answered.
    bool Answered() const { return FAnswered; }

    void SetResponseTimeout(int ticks) { FLink->SetResponseTimeout(ticks); }
    int ResponseTimeout() const { return FLink->ResponseTimeout(); }
    void SetLinkMode(TLinkMode mode) { FLink->SetLinkMode(mode); }
    TLinkMode LinkMode() const { return FLink->LinkMode(); }

    // Stops the indicator's streaming and asks for its unit number ("S98;STP;", "ENU?;");
    // nothing while another transaction waits. True when the enquiry was answered.
    bool StopAndEnquire();

    // Sends a command of the user's (a panel key's); the next poll waits a reply time-out,
    // so the command's reply is not taken for the poll's.
    void SendUserCommand(const QByteArray& command);

    // --- polls and ticks ---
    // A subsystem's own poll for its link mode (see TPollCycle::SetPollProvider).
    void SetPollProvider(TLinkMode mode, TPollCycle::TPollProvider provider);
    TPollKind LastPoll() const { return FLink->LastPoll(); }
    // One tick: the link's countdowns, at most one poll, then Ticked. The timer calls it.
    void Tick();
    // Stops the tick and hands nothing more on: the owner goes away.
    void Shutdown();

signals:
    // After the settle wait (true; the enquiry follows), or when the line went down (false).
    void ConnectedChanged(bool connected);
    // The enquiry of a connect sequence ended; answered is false after its time-out.
    void Enquired(bool answered);
    // Every tick, after the link's share; boxes raised from here are shown from a queued call.
    void Ticked();
    // True while the enquiry waits (the window shows the hourglass).
    void Busy(bool busy);
    // The transport could not open the line or lost it, with its reason (the window shows it
    // in an error box, the command line prints it).
    void TransportFailed(const QString& text);

private:
    void TransportConnected();
    void TransportDisconnected();
    void LogLine(const QByteArray& line);

    std::unique_ptr<TCommandLink> FLink;
    TPollCycle FPollCycle;
    QTimer* FTimer; // child
    bool FConnecting = false;
    bool FAnswered = false;
};
