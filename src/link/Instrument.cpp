#include "Instrument.h"

#include "ComSettings.h"
#include "CommandTable.h"
#include "DeferredDialogs.h"
#include "DialogService.h"
#include "IOIfaceConfigure.h"
#include "ViewerError.h"

#include <QScopedValueRollback>
#include <QTimer>

TInstrument::TInstrument(QObject* parent)
    : QObject(parent), FLink(std::make_unique<TCommandLink>()), FPollCycle(*FLink), FTimer(new QTimer(this))
{
    FLink->ResetLink();
    FTimer->setObjectName(QStringLiteral("Timer1"));
    // A coarse timer may stretch 10 ms to 15 or more; the poll rate depends on it.
    FTimer->setTimerType(Qt::PreciseTimer);
    FTimer->setInterval(TimerInterval);
    connect(FTimer, &QTimer::timeout, this, &TInstrument::Tick);
    FTimer->start();
}

TInstrument::~TInstrument()
{
    Shutdown();
}

void TInstrument::Shutdown()
{
    FLink->BeginClosing();
    FTimer->stop();
    if (TIOIface* transport = FLink->Transport()) {
        transport->OnConnect = nullptr;
        transport->OnDisconnect = nullptr;
    }
}

void TInstrument::Connect(const TComSettings& values)
{
    if (Connected() || FConnecting)
        return;
    FLink->SetUnitAddress(values.UnitAddress);
    ConnectTransport(BuildTransport(values));
}

void TInstrument::ConnectTransport(std::unique_ptr<TIOIface> transport)
{
    // The transport whose connect sequence still runs (the settle wait) must not be freed.
    if (FConnecting || !transport)
        return;
    const bool wasConnected = Connected();
    transport->OnConnect = [this](TIOIface*) { kx::reportErrors([this] { TransportConnected(); }); };
    transport->OnDisconnect = [this](TIOIface*) { kx::reportErrors([this] { TransportDisconnected(); }); };
    connect(transport.get(), &TIOIface::Failed, this, &TInstrument::TransportFailed);
    FLink->InstallTransport(std::move(transport));
    if (wasConnected)
        TransportDisconnected();
    FLink->ResetLink();
    FPollCycle.Reset();
    FLink->Transport()->Open();
}

void TInstrument::Disconnect()
{
    if (Connected())
        FLink->Transport()->Close();
}

void TInstrument::TransportConnected()
{
    LogLine("TFrmMain.FIOInterfaceConnect: Connected to indicator");
    const QScopedValueRollback connecting(FConnecting, true);
    FAnswered = false;
    FLink->WaitTicks(SettleTicks);
    // The line may have dropped during the wait; the disconnect has been reported then.
    if (!Connected())
        return;
    emit ConnectedChanged(true);
    if (!Connected())
        return;
    FAnswered = StopAndEnquire();
    emit Enquired(FAnswered);
}

void TInstrument::TransportDisconnected()
{
    LogLine("TFrmMain.FIOInterfaceDisconnect: Disconnected from indicator");
    FLink->StopReplyTimeout();
    // A transaction waiting on the line ends now, not after its time-out.
    FLink->TransportLost();
    emit ConnectedChanged(false);
}

namespace
{
// The stop is sent to this address: every unit on the line stops its output, whichever
// address the connection was set up with.
constexpr int StopAddress = 98;
} // namespace

bool TInstrument::StopAndEnquire()
{
    // A page turned to inside a wait (this enquiry's own, or a workflow's) must not start a
    // second transaction: the link would hand it the first one's reply.
    if (FLink->TransactionWaiting())
        return false;
    struct BusyWhile {
        TInstrument* self;
        explicit BusyWhile(TInstrument* s) : self(s) { emit self->Busy(true); }
        ~BusyWhile() { emit self->Busy(false); }
    } busy(this);
    FLink->SendCommand(TCommandLink::AddressPrefix(StopAddress) + kx::Command(kx::Cmd::STP) + ';', false);
    return FLink->Transact(TCommandLink::AddressPrefix(FLink->UnitAddress()) + kx::Query(kx::Cmd::ENU) + ';',
                           false, &TCommandLink::IntegerReply, kx::Mnemonic(kx::Cmd::ENU));
}

void TInstrument::SendUserCommand(const QByteArray& command)
{
    FLink->SendCommand(command, false);
    FLink->HoldPolls();
}

void TInstrument::SetPollProvider(TLinkMode mode, TPollCycle::TPollProvider provider)
{
    FPollCycle.SetPollProvider(mode, std::move(provider));
}

void TInstrument::Tick()
{
    kx::DeferredDialogs deferred(this);
    try {
        FLink->LinkTick([this] { FPollCycle.PollStep(); });
        emit Ticked();
    } catch (const kx::ViewerError& e) {
        deferred.showException(e.message());
    } catch (const std::exception& e) {
        deferred.showException(QString::fromLocal8Bit(e.what()));
    }
}

void TInstrument::LogLine(const QByteArray& line)
{
    FLink->Log(line);
}
