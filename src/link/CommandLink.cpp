#include "CommandLink.h"

#include "CommandTable.h"
#include "SecretText.h"

#include <QEventLoop>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>

namespace
{

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char LF = 0x0A;
constexpr char CR = 0x0D;

// Exit code of a nested loop woken to look at its condition again; any other code
// means the application is ending.
constexpr int WakeCode = 0x4B58;

const QByteArray BlankDisplay = "00000000000000000000";

bool isFrameByte(char c)
{
    return c == STX || c == ETX || c == LF || c == CR;
}

} // namespace

TCommandLink::TCommandLink(QObject* parent) : QObject(parent)
{
    InstallTransport(std::make_unique<TIOIfaceNull>());
    ResetLink();
}

TCommandLink::~TCommandLink()
{
    if (FIOInterface)
        FIOInterface->OnReceive = nullptr;
}

// ---------------------------------------------------------------------------------------
// Transport

void TCommandLink::InstallTransport(std::unique_ptr<TIOIface> transport)
{
    if (FIOInterface) {
        // The old transport may still be on the call stack (one of its events led here),
        // so it is closed and silenced now and freed by the event loop.
        FIOInterface->OnReceive = nullptr;
        FIOInterface->OnConnect = nullptr;
        FIOInterface->OnDisconnect = nullptr;
        FIOInterface->Close();
        FIOInterface.release()->deleteLater();
    }
    FIOInterface = transport ? std::move(transport) : std::make_unique<TIOIfaceNull>();
    FIOInterface->OnReceive = [this](const QByteArray& data) { ReceiveData(data); };
}

// ---------------------------------------------------------------------------------------
// Commands

void TCommandLink::SendCommand(const QByteArray& text, bool useStxEtx)
{
    if (!Connected() || text.isEmpty())
        return;
    // What is shown and logged carries the passcode masked; only the wire gets its digits.
    const QByteArray visible = MaskPasscode(text);
    emit StatusText(0, visible);
    QByteArray shown = ">>>" + visible;
    QByteArray data;
    if (useStxEtx) {
        data = STX + text + ETX;
    } else {
        data = text;
        if (!text.endsWith(';')) {
            data += ';';
            shown += ';';
        }
    }
    FIOInterface->Write(data);
    if (TrafficWanted())
        emit Traffic("out", MaskPasscode(data));
    emit TerminalLine(shown);
}

// The traffic log's copy of the bytes is made only while somebody logs them. The subscriptions
// are counted as they come and go, so the receive path asks nothing of the meta-object. (Should
// a subscriber go without a disconnect being noted, the count only stays high: a copy made for
// nobody, never a line lost.)
void TCommandLink::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&TCommandLink::Traffic))
        ++FTrafficSubscribers;
}

// Qt calls this with the link's connection lock held: asking the link anything from here
// (isSignalConnected, receivers) would wait for that lock for ever. An invalid method stands
// for a disconnect of every signal at once; the subscribers are then counted at the next use.
void TCommandLink::disconnectNotify(const QMetaMethod& signal)
{
    if (!signal.isValid())
        FTrafficRecount = true;
    else if (signal == QMetaMethod::fromSignal(&TCommandLink::Traffic) && FTrafficSubscribers > 0)
        --FTrafficSubscribers;
}

bool TCommandLink::TrafficWanted()
{
    if (FTrafficRecount) {
        FTrafficRecount = false;
        FTrafficSubscribers = receivers(SIGNAL(Traffic(QByteArray, QByteArray)));
    }
    return FTrafficSubscribers > 0;
}

void TCommandLink::Log(const QByteArray& message)
{
    emit LogMessage(message);
}

QByteArray TCommandLink::AddressPrefix(int address)
{
    // Made on every polled weight and status query: straight into bytes, not through a QString.
    char prefix[16];
    const int n = std::snprintf(prefix, sizeof prefix, "S%.2d;", address);
    return QByteArray(prefix, std::clamp(n, 0, int(sizeof prefix) - 1));
}

// ---------------------------------------------------------------------------------------
// Reply assembly

// Bytes go through one queue: when a reply's handler runs a nested event loop (a message
// box, a transaction) and more bytes arrive there, the nested call carries on with the
// bytes still queued before the new ones, so replies keep their order and nothing waits
// for the outer call to come back.
void TCommandLink::ReceiveData(const QByteArray& data)
{
    if (FClosing)
        return;
    if (FRxInput.isEmpty())
        FRxInput = data;
    else
        FRxInput.append(data);
    while (FRxInputPos < FRxInput.size() && !FClosing) {
        const char* bytes = FRxInput.constData();
        const qsizetype size = FRxInput.size();
        qsizetype stop = FRxInputPos;
        while (stop < size && !isFrameByte(bytes[stop]))
            ++stop;
        const qsizetype start = FRxInputPos;
        if (stop > start) {
            FRxInputPos = stop;
            AppendToReply(bytes + start, stop - start);
        } else {
            FRxInputPos = start + 1;
            FrameByte(bytes[start]);
        }
    }
    FRxInput.clear();
    FRxInputPos = 0;
}

void TCommandLink::AppendToReply(const char* data, qsizetype length)
{
    if (FRxCut)
        return;
    const qsizetype room = MaxReplyLength - FRxLine.size();
    if (length > room) {
        // Dropped whole at its terminator: a cut reply would pass for a whole one (a
        // calibration block, a setting).
        FRxCut = true;
        Log("TFrmMain.ReceiveData: Reply longer than " + QByteArray::number(MaxReplyLength) +
            " bytes dropped");
        return;
    }
    FRxLine.append(data, length);
    while (FRxLine.size() - FChunkStart > ChunkLength) {
        emit TerminalLine(FRxLine.mid(FChunkStart, ChunkLength + 1));
        FChunkStart += ChunkLength + 1;
    }
}

void TCommandLink::FrameByte(char c)
{
    if (c == STX) {
        FRxLine.clear();
        FChunkStart = 0;
        FRxCut = false;
        return;
    }
    EndReply(c);
}

void TCommandLink::EndReply(char terminator)
{
    // The collection is emptied before the reply is handed on, so bytes that arrive
    // during its handling start the next reply.
    QByteArray reply = std::move(FRxLine);
    FRxLine = QByteArray();
    FChunkStart = 0;
    const bool cut = FRxCut;
    FRxCut = false;
    if (cut) {
        // What was kept of it stays in the traffic log; a transaction waiting for it fails.
        emit Traffic("in", reply + "...");
        if (FTransactionWaiting)
            EndTransaction(TTransactResult::Unreadable);
        else
            emit ReplyDropped(FLinkMode);
        return;
    }
    if (reply.isEmpty())
        return;
    if (TrafficWanted())
        emit Traffic("in", reply + terminator);
    DispatchReply(reply);
}

// ---------------------------------------------------------------------------------------
// Routing

// A reply goes through every step (counters, status bar, terminal, sink, acceptor) before the
// next one starts any: a step that runs a nested event loop (a box) queues the replies that
// arrive meanwhile instead of letting them overtake. Only the link's own waits (a transaction
// or WaitTicks started from a reply's handler) take replies at once, since they wait for them.
void TCommandLink::DispatchReply(const QByteArray& reply)
{
    if (FDispatching) {
        FPendingReplies.append(reply);
        return;
    }
    // The usual case, no reply being handled: straight through, without the queue.
    FDispatching = true;
    DispatchOne(reply);
    DispatchPending();
}

void TCommandLink::DispatchPending()
{
    FDispatching = true;
    while (!FPendingReplies.isEmpty() && !FClosing)
        DispatchOne(FPendingReplies.takeFirst());
    FDispatching = false;
    if (FClosing)
        FPendingReplies.clear();
}

void TCommandLink::DispatchOne(const QByteArray& reply)
{
    FPollWaitTicks = 0;
    FReplyTimeoutTicks = FResponseTimeout;
    emit StatusText(1, reply);
    emit TerminalLine(reply);
    // Whether the reply may end a transaction is decided before any handler runs; a reply
    // that comes after its transaction has ended is accepted by nobody.
    const bool forTransaction = FReplyCallback && FTransactionWaiting;
    RouteReply(reply);
    if (forTransaction && FReplyCallback && FTransactionWaiting) {
        const TReplyAcceptor acceptor = FReplyCallback;
        acceptor(reply);
        // A reply the acceptor left lying was not one it could read.
        if (FTransactionWaiting)
            FUnreadSeen = true;
    }
}

void TCommandLink::RouteReply(const QByteArray& reply)
{
    switch (FLinkMode) {
    case lmDisplay:
    case lmCalibration: {
        // Display data is hexadecimal; the reply to a status query is read the same way.
        FParser.Parse(reply, FLastPoll == pkStatus);
        if (FTransactionWaiting)
            break;
        QByteArray displayData;
        FParser.GetText(0, displayData, 12, 100);
        emit DisplayData(FLinkMode, displayData);
        break;
    }
    case lmLog:
    case lmReadTransfer:
    case lmWriteTransfer:
        emit ModeReply(FLinkMode, reply);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Transactions

bool TCommandLink::TransactTimed(const QByteArray& command, bool useStxEtx, int ticks, TLinkAcceptor acceptor,
                                 const QByteArray& replyPrefix)
{
    TReplyAcceptor bound;
    if (acceptor)
        bound = [this, acceptor](const QByteArray& reply) { (this->*acceptor)(reply); };
    return TransactTimed(command, useStxEtx, ticks, std::move(bound), replyPrefix);
}

bool TCommandLink::TransactTimed(const QByteArray& command, bool useStxEtx, int ticks,
                                 TReplyAcceptor acceptor, const QByteArray& replyPrefix)
{
    if (FTransactionWaiting) {
        // The link has one set of transaction fields; a second transaction would take
        // over the first one's reply and its result.
        qCritical("TCommandLink::TransactTimed: \"%s\" refused while another transaction waits",
                  command.constData());
        Q_ASSERT_X(false, "TCommandLink::TransactTimed", "a second transaction started while one waits");
        return false;
    }
    FLastCommand = command;
    if (!Connected()) {
        FLastResult = FLost ? TTransactResult::ConnectionLost : TTransactResult::NotConnected;
        return false;
    }
    FReplyText = replyPrefix;
    FTransactionTicks = std::max(ticks, 1); // no count at all would wait for ever
    FTransactionWaiting = true;
    FTimedOut = false;
    FUnreadSeen = false;
    FRefusal = TRefusal::Silent;
    FLastResult = TTransactResult::Answered;
    FReplyCallback = std::move(acceptor);
    SendCommand(command, useStxEtx);
    RunNestedUntil([this] { return !FTransactionWaiting; });
    if (FTransactionWaiting) { // broken off: the window closes or the application ends
        FTransactionWaiting = false;
        FTransactionTicks = 0;
        FLastResult = TTransactResult::NoAnswer;
    }
    FReplyCallback = nullptr;
    if (FTimedOut) {
        FTimedOut = false;
        FLastResult = FUnreadSeen ? TTransactResult::Unreadable : TTransactResult::NoAnswer;
    }
    const bool accepted = FLastResult == TTransactResult::Answered;
    // Signalled here and not in the tick that noticed the time-out: a box run from inside a
    // timer's slot would hold that timer, and the polls with it, until it is closed.
    if (!accepted && !FClosing)
        emit TransactionFailed(FLastResult, MaskPasscode(command), FRefusal);
    return accepted;
}

bool TCommandLink::Transact(const QByteArray& command, bool useStxEtx, TLinkAcceptor acceptor,
                            const QByteArray& replyPrefix)
{
    return TransactTimed(command, useStxEtx, FResponseTimeout, acceptor, replyPrefix);
}

bool TCommandLink::Transact(const QByteArray& command, bool useStxEtx, TReplyAcceptor acceptor,
                            const QByteArray& replyPrefix)
{
    return TransactTimed(command, useStxEtx, FResponseTimeout, std::move(acceptor), replyPrefix);
}

void TCommandLink::WaitTicks(int n)
{
    FWaitTicksLeft = n;
    RunNestedUntil([this] { return FWaitTicksLeft <= 0; });
}

void TCommandLink::EndTransaction(bool accepted)
{
    EndTransaction(accepted ? TTransactResult::Answered : TTransactResult::Refused);
}

void TCommandLink::EndTransaction(TTransactResult result)
{
    if (!FTransactionWaiting)
        return;
    if (result != TTransactResult::Answered)
        FTransactionTicks = 0;
    FLastResult = result;
    FTransactionWaiting = false;
    WakeNestedLoops();
}

void TCommandLink::TransportLost()
{
    FLost = true;
    if (FTransactionWaiting)
        EndTransaction(TTransactResult::ConnectionLost);
}

// Each wait runs its own QEventLoop, woken on every tick and when its transaction ends,
// so that an ending application (which stops every QEventLoop) or a closing window
// unwinds the waits instead of leaving them spinning.
void TCommandLink::RunNestedUntil(const std::function<bool()>& done)
{
    // A wait started from a reply's handler takes the replies it waits for as they come,
    // after those that were already queued.
    const bool wasDispatching = FDispatching;
    if (wasDispatching)
        DispatchPending();
    FDispatching = false;
    const auto restore = qScopeGuard([this, wasDispatching] { FDispatching = wasDispatching; });
    while (!done() && !FClosing) {
        QEventLoop loop;
        FNestedLoops.push_back(&loop);
        const int code = loop.exec();
        FNestedLoops.erase(std::find(FNestedLoops.begin(), FNestedLoops.end(), &loop));
        if (code != WakeCode)
            break;
    }
}

void TCommandLink::WakeNestedLoops()
{
    for (QEventLoop* loop : FNestedLoops)
        loop->exit(WakeCode);
}

// ---------------------------------------------------------------------------------------
// Timing

void TCommandLink::LinkTick(const std::function<void()>& pollStep)
{
    if (FWaitTicksLeft > 0)
        --FWaitTicksLeft;
    if (FReplyTimeoutTicks > 0 && --FReplyTimeoutTicks == 0) {
        emit DisplayData(lmDisplay, BlankDisplay);
    }
    if (Connected()) {
        if (FPollWaitTicks == 0 && !FTransactionWaiting && pollStep)
            pollStep();
        if (FPollWaitTicks > 0)
            --FPollWaitTicks;
    }
    // A line gone during a wait ends it now, not at its time-out.
    if (FTransactionWaiting && !Connected())
        TransportLost();
    if (FTransactionTicks > 0 && --FTransactionTicks == 0 && FTransactionWaiting)
        TransactionTimedOut();
    WakeNestedLoops();
}

void TCommandLink::TransactionTimedOut()
{
    FTransactionWaiting = false;
    FTimedOut = true;
    Log("TFrmMain.Timer1Timer: Instrument Not Responding");
    WakeNestedLoops();
}

void TCommandLink::ResetLink()
{
    FRxLine.clear();
    FChunkStart = 0;
    FRxCut = false;
    FPollWaitTicks = 0;
    FTransactionWaiting = false;
    FTransactionTicks = 0;
    FReplyTimeoutTicks = FResponseTimeout;
    FPollingSuspended = false;
    FReplyCallback = nullptr;
    FLastPoll = pkNone;
    FLost = false;
}

// ---------------------------------------------------------------------------------------
// Acceptors

void TCommandLink::AckReply(const QByteArray& reply)
{
    if (reply == kx::AckWord)
        EndTransaction(true);
    else if (reply == kx::RefusalWord)
        EndTransaction(false);
}

void TCommandLink::CheckedAckReply(const QByteArray& reply)
{
    if (reply == kx::AckWord) {
        EndTransaction(true);
    } else if (reply == kx::RefusalWord) {
        FRefusal = TRefusal::InvalidSetting;
        EndTransaction(false);
    }
}

void TCommandLink::TextReply(const QByteArray& reply)
{
    if (reply == kx::RefusalWord) {
        FRefusal = TRefusal::InvalidSetting;
        EndTransaction(false);
        return;
    }
    FReplyText = reply;
    EndTransaction(true);
}

// The transaction's prefix stands in for the mnemonic the reply does not carry.
bool TCommandLink::ParsePrefixed(const QByteArray& reply)
{
    return FParser.Parse(FReplyText + reply, false, true);
}

void TCommandLink::IntegerReply(const QByteArray& reply)
{
    if (reply == kx::RefusalWord) {
        FRefusal = TRefusal::NotResponding;
        EndTransaction(false);
        return;
    }
    qint32 value = 0;
    ParsePrefixed(reply);
    if (!FParser.GetInteger(0, value, -99999, 999999))
        return;
    FReplyValue = value;
    EndTransaction(true);
}

void TCommandLink::WfpReply(const QByteArray& reply)
{
    if (reply == kx::RefusalWord) {
        FRefusal = TRefusal::NotResponding;
        EndTransaction(false);
        return;
    }
    qint32 value = 0;
    ParsePrefixed(reply);
    if (!FParser.GetInteger(0, value, 1, 9999))
        return;
    emit ProtectedPort(value - 1);
    FReplyValue = value;
    EndTransaction(true);
}

void TCommandLink::LicReply(const QByteArray& reply)
{
    if (reply == kx::RefusalWord) {
        FRefusal = TRefusal::NotResponding;
        EndTransaction(false);
        return;
    }
    qint32 point = 0, percent = 0, weight = 0;
    ParsePrefixed(reply);
    if (!FParser.GetInteger(0, point, 1, 5) || !FParser.GetInteger(1, percent, -150, 150) ||
        !FParser.GetInteger(2, weight, -99999, 999999))
        return;
    emit LinearisationPoint(point, percent, weight);
    EndTransaction(true);
}
