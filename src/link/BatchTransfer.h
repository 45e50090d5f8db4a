#pragma once
// TBatchTransfer sends a list of commands one after the other on its own 20 ms timer,
// waits where a reply is expected, resends unanswered or refused commands, and collects
// each reply behind its expected text. The transfer dialog shows it; the command line
// runs it without a window.
#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>

class QTimer;
class TCommandLink;

class TBatchTransfer : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickInterval = 20; // ms
    static constexpr int StartDelayTicks = 2;
    static constexpr int ReplyWaitTicks = 200;
    static constexpr int NoReplyDelayTicks = 5;
    static constexpr int MaxRetries = 3; // the send after these ends the transfer

    // NotResponding: a command went unanswered (or kept being refused: RefusedCommand) after
    // every retry; ConnectionLost: the line went down while the transfer ran. The transfer
    // shows nothing: whoever runs it tells the user.
    // Unreadable: the reply to FailedCommand was too long to be taken, or (in a transfer that
    // awaits acknowledgements) every answer to it was something else than one.
    enum class TResult { Idle, Running, Ok, Cancelled, NotResponding, ConnectionLost, Unreadable };

    // Replies reach the transfer while it runs and the link is in lmReadTransfer or
    // lmWriteTransfer; the caller sets the mode.
    explicit TBatchTransfer(TCommandLink& link, QObject* parent = nullptr);
    ~TBatchTransfer() override;

    // commands and expected have the same length; an empty expected entry awaits no reply,
    // any other is the text the reply is appended to.
    void LoadTransfer(const QList<QByteArray>& commands, const QList<QByteArray>& expected);
    void AddTransferItem(const QByteArray& command, const QByteArray& expected);
    void ClearTransfer();
    // The commands loaded set something, and each is answered by the acknowledgement "0": an
    // answer that is neither that nor "?" does not count as one. The wait for the "0" goes on;
    // without it the command is sent again, and when its last send has gone without a "0" and
    // no send of it was refused, but some got such an answer, the transfer ends Unreadable.
    // Until the next ClearTransfer (or LoadTransfer).
    void ExpectAcknowledgements() { FAcknowledged = true; }

    // Begins sending: the first command goes out on the third tick.
    void Start();
    // Ends a running transfer with Cancelled; the lists are emptied.
    void Cancel();
    // Every reply while the transfer runs.
    void TransferReply(const QByteArray& reply);
    // One tick of the timer.
    void Timer1Timer();

    // Starts the transfer and runs the event loop until it ends, for callers without a window.
    TResult Run();

    TResult Result() const { return FResult; }
    bool Running() const { return FResult == TResult::Running; }
    const QList<QByteArray>& Commands() const { return FCommands; }
    // After Ok: each awaited entry holds its text followed by the reply.
    const QList<QByteArray>& Expected() const { return FExpected; }
    int TransferIndex() const { return FTransferIndex; }
    int Progress() const { return FProgress; }
    int ProgressMaximum() const { return FProgressMaximum; }
    // The command the indicator kept refusing with "?" when the transfer ended NotResponding;
    // empty when it simply stayed silent.
    const QByteArray& RefusedCommand() const { return FRefused; }
    // The command whose reply ended the transfer Unreadable.
    const QByteArray& FailedCommand() const { return FFailed; }
    // Ticks since Start.
    int TickCount() const { return FTickCount; }

signals:
    void ProgressChanged(int value, int maximum);
    void Finished(TBatchTransfer::TResult result);

private:
    void SendCurrent();
    void Finish(TResult result);
    void ReplyDropped();
    void AttachToLink(bool attach);

    TCommandLink& FLink;
    QMetaObject::Connection FReplies; // the link's replies while the transfer runs
    QMetaObject::Connection FDropped; // the link's dropped replies while the transfer runs
    QByteArray FFailed;
    QTimer* Timer1; // child
    QList<QByteArray> FCommands;
    QList<QByteArray> FExpected;
    int FTransferIndex = 0;
    bool FAwaiting = false;
    int FRetries = 0;
    int FDelayTicks = 0;
    int FRefusals = 0; // "?" answers to the current command
    int FGarbled = 0;  // answers to it that were no acknowledgement, when one is awaited
    bool FAcknowledged = false;
    int FProgress = 0;
    int FProgressMaximum = 0;
    int FTickCount = 0;
    TResult FResult = TResult::Idle;
    QByteArray FRefused;
};
