#pragma once
// The one path to the indicator: frames commands, joins received bytes into replies,
// routes each reply by link mode, runs blocking transactions in a nested event loop and
// keeps the poll-tick countdowns. Owned by the main window.
#include "IOIface.h"
#include "TransactResult.h"
#include "comms.h"

#include <QByteArray>
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;

// The kind of the last poll sent: a status query's reply is read with hexadecimal digits.
enum TPollKind : quint8 {
    pkNone = 0,    // none since the link was reset, or a command of the user
    pkDisplay = 1, // FPL?
    pkStatus = 2,  // ESR?
    pkMode = 3,    // a poll a subsystem provides for its link mode (MSV? while logging)
};

// What replies are for; the values are those the main window stores.
enum TLinkMode : quint8 {
    lmIdle = 0,
    lmDisplay = 1,
    lmLog = 2,
    lmTerminal = 3,
    lmReadTransfer = 4,
    lmWriteTransfer = 5,
    lmCalibration = 6,
};

class TCommandLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int ModeCount = 7;
    // Longest reply taken; a longer one is dropped whole (logged, never handed on cut).
    static constexpr int MaxReplyLength = 65536;
    // More than this many characters of a reply still coming go to the terminal as a piece.
    static constexpr int ChunkLength = 100;

    // A reply acceptor: one of the six below, or a caller's own that ends the wait
    // with EndTransaction.
    using TLinkAcceptor = void (TCommandLink::*)(const QByteArray& reply);
    using TReplyAcceptor = std::function<void(const QByteArray& reply)>;

    explicit TCommandLink(QObject* parent = nullptr);
    ~TCommandLink() override;

    // --- transport ---
    // Frees the old transport and binds the new one's OnReceive to ReceiveData; the
    // owner binds OnConnect/OnDisconnect, runs ResetLink and calls Open.
    void InstallTransport(std::unique_ptr<TIOIface> transport);
    TIOIface* Transport() const { return FIOInterface.get(); }
    bool Connected() const { return FIOInterface && FIOInterface->Connected(); }

    // --- state the owner reads and sets (poll ticks where a count) ---
    // What replies are for.
    TLinkMode LinkMode() const { return FLinkMode; }
    void SetLinkMode(TLinkMode mode) { FLinkMode = mode; }
    // The response time-out: how long a transaction waits and a poll holds the next one.
    int ResponseTimeout() const { return FResponseTimeout; }
    void SetResponseTimeout(int ticks) { FResponseTimeout = ticks; }
    // The address the prefix carries: 1 to 31, or 99 for any unit.
    int UnitAddress() const { return FUnitAddress; }
    void SetUnitAddress(int address) { FUnitAddress = address; }
    // The window closes: nothing received is handled from now on, and a waiting transaction
    // ends.
    void BeginClosing() { FClosing = true; }
    bool Closing() const { return FClosing; }
    // While suspended (the settings workflows run) no poll goes out.
    void SuspendPolling() { FPollingSuspended = true; }
    void ResumePolling() { FPollingSuspended = false; }
    bool PollingSuspended() const { return FPollingSuspended; }
    // While a calibration action runs no display poll goes out.
    void SetCalibrationBusy(bool busy) { FCalibrationBusy = busy; }
    bool CalibrationBusy() const { return FCalibrationBusy; }

    // The poll gate. A poll or a command of the user went out: no poll for a response
    // time-out, unless a reply comes first.
    void HoldPolls() { FPollWaitTicks = FResponseTimeout; }
    // A poll of this kind went out; it holds the next one.
    void PollSent(TPollKind kind)
    {
        FLastPoll = kind;
        HoldPolls();
    }
    TPollKind LastPoll() const { return FLastPoll; }
    int PollWaitTicks() const { return FPollWaitTicks; }
    // Ticks until the Display-page LCD is blanked for want of replies; every reply starts the
    // count again. A line gone down stops it.
    int ReplyTimeoutTicks() const { return FReplyTimeoutTicks; }
    void StopReplyTimeout() { FReplyTimeoutTicks = 0; }

    // The transaction's prefix; TextReply stores the reply here.
    const QByteArray& ReplyText() const { return FReplyText; }
    // The number of the last reply IntegerReply or WfpReply accepted.
    qint32 ReplyValue() const { return FReplyValue; }

    bool TransactionWaiting() const { return FTransactionWaiting; }
    int TransactionTicks() const { return FTransactionTicks; }
    int WaitTicksLeft() const { return FWaitTicksLeft; }
    const QByteArray& RxLine() const { return FRxLine; }
    // The bytes of the reply still coming that the terminal has not been shown yet.
    QByteArray RxChunk() const { return FRxLine.mid(FChunkStart); }

    // --- commands and replies ---
    // Frames and sends one command; nothing when not connected or the text is empty.
    void SendCommand(const QByteArray& text, bool useStxEtx = false);
    // Handler of the transport's OnReceive: any number of bytes.
    void ReceiveData(const QByteArray& data);
    // The steps every reply takes (counters, status bar, terminal), then routes it by LinkMode
    // and hands it to a waiting transaction. A reply that arrives while another is handled
    // waits its turn, unless the handler waits for it through the link.
    void DispatchReply(const QByteArray& reply);

    // --- blocking transactions (nested event loop; one at a time) ---
    // True when the acceptor accepted a reply; false on rejection, time-out, no transport, a
    // lost line, or when another transaction already waits. LastResult says which; a failure
    // is signalled by TransactionFailed once the wait has ended, before the call returns (the
    // link itself shows nothing).
    bool TransactTimed(const QByteArray& command, bool useStxEtx, int ticks, TLinkAcceptor acceptor,
                       const QByteArray& replyPrefix = {});
    bool TransactTimed(const QByteArray& command, bool useStxEtx, int ticks, TReplyAcceptor acceptor,
                       const QByteArray& replyPrefix = {});
    // TransactTimed with ResponseTimeout ticks.
    bool Transact(const QByteArray& command, bool useStxEtx, TLinkAcceptor acceptor,
                  const QByteArray& replyPrefix = {});
    bool Transact(const QByteArray& command, bool useStxEtx, TReplyAcceptor acceptor,
                  const QByteArray& replyPrefix = {});
    // Keeps the user interface running for n poll ticks.
    void WaitTicks(int n);
    // Ends the waiting transaction: accepted, or refused (TransactionTicks := 0).
    void EndTransaction(bool accepted);
    // Ends the waiting transaction with this result.
    void EndTransaction(TTransactResult result);
    // What became of the last transaction, and the command it sent.
    TTransactResult LastResult() const { return FLastResult; }
    const QByteArray& LastCommand() const { return FLastCommand; }
    // The line went down: a waiting transaction ends at once with ConnectionLost, and so does
    // every transaction tried until the next ResetLink.
    void TransportLost();
    bool Lost() const { return FLost; }

    // The acceptors.
    void AckReply(const QByteArray& reply);
    void CheckedAckReply(const QByteArray& reply);
    void IntegerReply(const QByteArray& reply);
    void WfpReply(const QByteArray& reply);
    void LicReply(const QByteArray& reply);
    void TextReply(const QByteArray& reply);

    // --- timing ---
    // The link's share of one poll tick; pollStep may send one poll.
    void LinkTick(const std::function<void()>& pollStep);
    // Clears the state of a new connection.
    void ResetLink();
    // "S%.2d;": the unit address prefix.
    static QByteArray AddressPrefix(int address);

    // A line for the traffic log (LogMessage), from the link's own parts.
    void Log(const QByteArray& message);

    // How the window tells a refusal: not at all (AckReply), as "Invalid Setting" (the checked
    // acceptors), or as a query left unanswered (the numeric acceptors).
    enum class TRefusal : quint8 { Silent, InvalidSetting, NotResponding };

signals:
    // What the link tells its subscribers. Each subscription is a connection with a context
    // object, so it ends with its subscriber, whichever of the two goes first.
    // A command sent (panel 0) or a reply received (panel 1), for the status bar.
    void StatusText(int panel, const QByteArray& text);
    // Every command and reply for the terminal (passcodes masked).
    void TerminalLine(const QByteArray& line);
    // The bytes of a command or reply ("out" or "in") for the traffic log.
    void Traffic(const QByteArray& direction, const QByteArray& data);
    // A line of the link's own for the traffic log.
    void LogMessage(const QByteArray& message);
    // Display data of a reply in lmDisplay or lmCalibration (an empty text changes no
    // segment), and the blank display after a reply time-out (lmDisplay).
    void DisplayData(TLinkMode mode, const QByteArray& displayData);
    // A whole reply in lmLog, lmReadTransfer or lmWriteTransfer.
    void ModeReply(TLinkMode mode, const QByteArray& reply);
    // A reply over MaxReplyLength was dropped whole in this mode (a transfer fails on it).
    void ReplyDropped(TLinkMode mode);
    // The indicator named the port the program is connected through (0-based index).
    void ProtectedPort(int portIndex);
    // A linearisation point (1 to 5) was read back.
    void LinearisationPoint(int point, qint32 percent, qint32 weight);
    // A transaction failed; refusal says how a Refused result is told.
    void TransactionFailed(TTransactResult result, const QByteArray& command, TCommandLink::TRefusal refusal);

private:
    void DispatchPending();
    void DispatchOne(const QByteArray& reply);
    void FrameByte(char c);
    void EndReply(char terminator);
    void AppendToReply(const char* data, qsizetype length);
    void RouteReply(const QByteArray& reply);
    void TransactionTimedOut();
    void RunNestedUntil(const std::function<bool()>& done);
    void WakeNestedLoops();
    bool ParsePrefixed(const QByteArray& reply);

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    TLinkMode FLinkMode = lmIdle;
    int FResponseTimeout = 0;
    int FPollWaitTicks = 0;
    int FReplyTimeoutTicks = 0;
    TPollKind FLastPoll = pkNone;
    int FUnitAddress = 99;
    bool FClosing = false;
    bool FPollingSuspended = false;
    bool FCalibrationBusy = false;
    QByteArray FReplyText;
    qint32 FReplyValue = 0;
    std::unique_ptr<TIOIface> FIOInterface;
    Tcommsobj FParser;
    QByteArray FRxLine;
    qsizetype FChunkStart = 0; // RxChunk is RxLine from here on
    bool FRxCut = false;
    QByteArray FRxInput; // bytes received and not yet looked at
    qsizetype FRxInputPos = 0;
    bool FTransactionWaiting = false;
    int FTransactionTicks = 0;
    bool FTimedOut = false;
    bool FUnreadSeen = false;             // the waiting transaction saw a reply it could not read
    TRefusal FRefusal = TRefusal::Silent; // how the waiting transaction's refusal is told
    bool FLost = false;
    bool FTrafficWanted = false; // somebody subscribes to Traffic
    TTransactResult FLastResult = TTransactResult::Answered;
    QByteArray FLastCommand;
    int FWaitTicksLeft = 0;
    TReplyAcceptor FReplyCallback;
    std::vector<QEventLoop*> FNestedLoops;
    QList<QByteArray> FPendingReplies; // complete replies waiting for the one before them
    bool FDispatching = false;
};
