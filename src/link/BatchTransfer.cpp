#include "BatchTransfer.h"

#include "CommandLink.h"
#include "CommandTable.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

TBatchTransfer::TBatchTransfer(TCommandLink& link, QObject* parent) : QObject(parent), FLink(link)
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("TransferTimer"));
    // The transfer's pace is counted in these ticks; a coarse timer would stretch it.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(TickInterval);
    connect(Timer1, &QTimer::timeout, this, &TBatchTransfer::Timer1Timer);
}

TBatchTransfer::~TBatchTransfer() = default;

void TBatchTransfer::AttachToLink(bool attach)
{
    QObject::disconnect(FReplies);
    QObject::disconnect(FDropped);
    if (attach)
        FDropped = connect(&FLink, &TCommandLink::ReplyDropped, this, [this](TLinkMode mode) {
            if ((mode == lmReadTransfer || mode == lmWriteTransfer) && Running() && FAwaiting)
                ReplyDropped();
        });
    if (attach)
        FReplies =
            connect(&FLink, &TCommandLink::ModeReply, this, [this](TLinkMode mode, const QByteArray& reply) {
                if (mode == lmReadTransfer || mode == lmWriteTransfer)
                    TransferReply(reply);
            });
}

void TBatchTransfer::LoadTransfer(const QList<QByteArray>& commands, const QList<QByteArray>& expected)
{
    ClearTransfer();
    for (qsizetype i = 0; i < commands.size(); ++i)
        AddTransferItem(commands[i], i < expected.size() ? expected[i] : QByteArray());
}

void TBatchTransfer::AddTransferItem(const QByteArray& command, const QByteArray& expected)
{
    FCommands.append(command);
    FExpected.append(expected);
    ++FProgressMaximum;
    emit ProgressChanged(FProgress, FProgressMaximum);
}

void TBatchTransfer::ClearTransfer()
{
    FCommands.clear();
    FExpected.clear();
    FProgressMaximum = 0;
    FTransferIndex = 0;
    FAcknowledged = false;
}

void TBatchTransfer::Start()
{
    FAwaiting = false;
    FDelayTicks = StartDelayTicks;
    FRetries = 0;
    FRefusals = 0;
    FGarbled = 0;
    FProgress = 0;
    FTickCount = 0;
    FRefused.clear();
    FFailed.clear();
    FResult = TResult::Running;
    emit ProgressChanged(FProgress, FProgressMaximum);
    AttachToLink(true);
    Timer1->start();
}

void TBatchTransfer::Cancel()
{
    if (!Running())
        return;
    FCommands.clear();
    FExpected.clear();
    FDelayTicks = 0;
    FAwaiting = false;
    Finish(TResult::Cancelled);
}

void TBatchTransfer::Timer1Timer()
{
    if (!Running())
        return;
    ++FTickCount;
    // A line that went down ends the transfer at once, not after every retry on it.
    if (!FLink.Connected()) {
        FCommands.clear();
        FExpected.clear();
        Finish(TResult::ConnectionLost);
        return;
    }
    if (FDelayTicks > 0) {
        --FDelayTicks;
        return;
    }
    if (FTransferIndex < FCommands.size())
        SendCurrent();
    else
        Finish(TResult::Ok);
}

void TBatchTransfer::SendCurrent()
{
    const QByteArray command = FCommands[FTransferIndex];
    FLink.SendCommand(command, false);
    if (!FExpected[FTransferIndex].isEmpty()) {
        FDelayTicks = ReplyWaitTicks;
        ++FRetries;
        FAwaiting = true;
    } else {
        FDelayTicks = NoReplyDelayTicks;
        FRetries = 0;
        FRefusals = 0;
        FGarbled = 0;
        FAwaiting = false;
        ++FTransferIndex;
    }
    if (FRetries <= MaxRetries)
        return;
    // "Instrument Not Responding" alone would hide that the indicator did answer, and
    // which setting it would not take.
    if (FRefusals > 0) {
        FRefused = command;
        FLink.Log("TFrmTraffic: Command refused: " + command);
    } else if (FGarbled > 0) {
        FFailed = command;
        FLink.Log("TFrmTraffic: Command not acknowledged: " + command);
    }
    FCommands.clear();
    FExpected.clear();
    Finish(FRefusals == 0 && FGarbled > 0 ? TResult::Unreadable : TResult::NotResponding);
}

void TBatchTransfer::TransferReply(const QByteArray& reply)
{
    if (!Running())
        return;
    if (FAcknowledged && FAwaiting && reply != kx::RefusalWord && reply != kx::AckWord) {
        // Not an acknowledgement: whether the setting was taken is not known yet. The wait
        // goes on, so that noise on the line before the "0" costs nothing; without one the
        // setting is sent again when the wait is over.
        ++FGarbled;
        return;
    }
    if (reply != kx::RefusalWord) {
        if (FAwaiting) {
            FAwaiting = false;
            FRetries = 0;
            FRefusals = 0;
            FGarbled = 0;
            FExpected[FTransferIndex].append(reply);
            ++FTransferIndex;
        }
        // Replies nobody awaits still move the bar, but never past its end.
        FProgress = std::min(FProgress + 1, FProgressMaximum);
        emit ProgressChanged(FProgress, FProgressMaximum);
    } else if (FAwaiting) {
        ++FRefusals;
    }
    FDelayTicks = 0;
}

// An over-long reply cannot be taken for the awaited command, and sending it again would
// bring the same reply: the transfer fails on it, naming the command.
void TBatchTransfer::ReplyDropped()
{
    FFailed = FCommands.value(FTransferIndex);
    FAwaiting = false;
    FCommands.clear();
    FExpected.clear();
    Finish(TResult::Unreadable);
}

void TBatchTransfer::Finish(TResult result)
{
    FResult = result;
    Timer1->stop();
    AttachToLink(false);
    emit Finished(result);
}

TBatchTransfer::TResult TBatchTransfer::Run()
{
    QEventLoop loop;
    const auto quit = connect(this, &TBatchTransfer::Finished, &loop, &QEventLoop::quit);
    Start();
    if (Running())
        loop.exec();
    disconnect(quit);
    // An application that ends while the transfer runs stops the loop early.
    if (Running())
        Finish(TResult::Cancelled);
    return FResult;
}
