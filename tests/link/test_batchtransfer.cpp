// The batch transfer's tick rules, driven tick by tick over a transport the test answers,
// and the refused-command report with a box that stays open while events run.
#include "BatchTransfer.h"
#include "CommandLink.h"
#include "LinkPeers.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

using linktest::FakeTransport;
using TResult = TBatchTransfer::TResult;

namespace
{

class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto transport = std::make_unique<FakeTransport>();
        fake = transport.get();
        link.InstallTransport(std::move(transport));
        link.ResetLink();
        link.SetLinkMode(lmReadTransfer);
        QObject::connect(&link, &TCommandLink::LogMessage, &link,
                         [this](const QByteArray& line) { logLines << line; });
        QObject::connect(&transfer, &TBatchTransfer::Finished, &transfer, [this](TResult r) {
            finished << r;
            finishedAtTick = transfer.TickCount();
        });
    }

    // Starts the transfer with its own timer stopped; the test gives the ticks.
    void StartByHand()
    {
        transfer.Start();
        transfer.findChild<QTimer*>("TransferTimer")->stop();
    }

    // Runs ticks until the transfer ends or `limit` ticks have passed, noting the tick of
    // every command written.
    void TickUntilDone(int limit = 1000)
    {
        for (int i = 0; i < limit && transfer.Running(); ++i) {
            const qsizetype before = fake->written.size();
            transfer.Timer1Timer();
            if (fake->written.size() > before)
                sentAtTick << transfer.TickCount();
            QCoreApplication::processEvents();
        }
    }

    kxtest::ScriptedDialogs dialogs;
    TCommandLink link;
    FakeTransport* fake = nullptr;
    TBatchTransfer transfer{link};
    QList<int> sentAtTick;
    QList<TResult> finished;
    int finishedAtTick = -1;
    QList<QByteArray> logLines;
};

TEST_F(TransferTest, AnsweredQueriesAreCollectedBehindTheirPrefixes)
{
    fake->responder = [](const QByteArray& c) {
        return c == "ADR?;" ? "7\r\n" : c == "ENU?;" ? "3\r\n" : "ab,1\r\n";
    };
    transfer.LoadTransfer({"ADR?", "ENU?", "IDN?"}, {"ADR", "ENU", "IDN"});
    StartByHand();
    TickUntilDone();
    EXPECT_EQ(fake->written, (QList<QByteArray>{"ADR?;", "ENU?;", "IDN?;"}));
    EXPECT_EQ(sentAtTick, (QList<int>{3, 4, 5}));
    EXPECT_EQ(finished, QList<TResult>{TResult::Ok});
    EXPECT_EQ(finishedAtTick, 6);
    EXPECT_EQ(transfer.Expected(), (QList<QByteArray>{"ADR7", "ENU3", "IDNab,1"}));
    EXPECT_EQ(transfer.Progress(), 3);
    EXPECT_EQ(transfer.ProgressMaximum(), 3);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TransferTest, TimingWithoutReplies)
{
    struct Case {
        const char* name;
        QList<QByteArray> expected;
        QList<int> sends;
        TResult result;
        int endTick;
    } cases[] = {
        {"empty list", {}, {}, TResult::Ok, 3},
        // a command awaiting nothing: the next goes out on the sixth tick after it
        {"no reply awaited", {"", "", ""}, {3, 9, 15}, TResult::Ok, 21},
        // a silent indicator: the fourth send ends the transfer at once
        {"silent", {"ADR"}, {3, 204, 405, 606}, TResult::NotResponding, 606},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->written.clear();
        sentAtTick.clear();
        finished.clear();
        dialogs.clear();
        QList<QByteArray> commands;
        for (qsizetype i = 0; i < c.expected.size(); ++i)
            commands << "ADR?";
        transfer.LoadTransfer(commands, c.expected);
        StartByHand();
        TickUntilDone();
        EXPECT_EQ(sentAtTick, c.sends);
        EXPECT_EQ(finished, QList<TResult>{c.result});
        EXPECT_EQ(finishedAtTick, c.endTick);
        if (c.result == TResult::NotResponding) {
            EXPECT_TRUE(dialogs.shown.empty()) << "the transfer tells whoever runs it, and shows nothing";
            EXPECT_TRUE(transfer.Expected().isEmpty());
            EXPECT_TRUE(transfer.RefusedCommand().isEmpty()); // silence is no refusal
            EXPECT_TRUE(logLines.isEmpty());
        }
    }
}

TEST_F(TransferTest, CancelDuringTheWaitKeepsNothing)
{
    transfer.LoadTransfer({"ADR?", "ENU?"}, {"ADR", "ENU"});
    StartByHand();
    TickUntilDone(50);
    ASSERT_EQ(fake->written.size(), 1);
    transfer.Cancel();
    TickUntilDone(300);
    EXPECT_EQ(finished, QList<TResult>{TResult::Cancelled});
    EXPECT_EQ(fake->written.size(), 1);
    EXPECT_TRUE(transfer.Expected().isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TransferTest, UnawaitedRepliesOnlyMoveTheBar)
{
    transfer.LoadTransfer({"XYZ", "ENU?"}, {"", "ENU"});
    StartByHand();
    link.ReceiveData("stray\r");
    EXPECT_EQ(transfer.Progress(), 1);
    EXPECT_EQ(transfer.TransferIndex(), 0);
    fake->responder = [](const QByteArray& c) { return c == "ENU?;" ? QByteArray("2\r") : QByteArray(); };
    TickUntilDone();
    EXPECT_EQ(finished, QList<TResult>{TResult::Ok});
    EXPECT_EQ(transfer.Expected(), (QList<QByteArray>{"", "ENU2"}));
    EXPECT_EQ(transfer.Progress(), 2);
}

// A dialog service whose message box stays open while events run, as a real one does.
class OpenBoxDialogs final : public kx::DialogService
{
public:
    OpenBoxDialogs() { kx::setDialogService(this); }
    ~OpenBoxDialogs() override { kx::setDialogService(nullptr); }
    QStringList texts;
    std::function<void()> whileOpen;
    void showMessage(const QString& text) override
    {
        texts << text;
        if (whileOpen)
            whileOpen();
    }
    void showWarning(const QString& text) override { texts << text; }
    void showError(const QString& text) override { texts << text; }
    bool askYesNo(const QString& text) override
    {
        texts << text;
        return false;
    }
    QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QPrinter&) override { return false; }
    bool setupPrinter(QPrinter&) override { return false; }
};

// A reply too long to take cannot be read for its command, and asking again would bring the
// same: the transfer ends on it at once, naming the command, and keeps nothing.
TEST_F(TransferTest, AnOverLongReplyEndsTheTransferNamingItsCommand)
{
    fake->responder = [](const QByteArray& command) {
        return command == "IDN?;" ? QByteArray(TCommandLink::MaxReplyLength + 10, '7') + "\r"
                                  : QByteArray("1\r");
    };
    transfer.LoadTransfer({"ADR?", "IDN?", "ENU?"}, {"ADR", "IDN", "ENU"});
    StartByHand();
    TickUntilDone();
    EXPECT_EQ(finished, QList<TResult>{TResult::Unreadable});
    EXPECT_EQ(transfer.FailedCommand(), "IDN?");
    EXPECT_EQ(fake->written, (QList<QByteArray>{"ADR?;", "IDN?;"})) << "not sent again";
    EXPECT_TRUE(transfer.Expected().isEmpty());
}

// In a transfer that awaits acknowledgements, an answer that is none is not taken for one:
// the wait for the "0" goes on (noise before it costs nothing), the command goes again when
// none came, and when no send got more the transfer ends naming it. Queries take any answer
// as before.
TEST_F(TransferTest, AnAnswerThatIsNoAcknowledgementIsSentAgainAndEndsTheWriteUnreadable)
{
    link.SetLinkMode(lmWriteTransfer);
    int sends = 0;
    fake->responder = [&](const QByteArray&) {
        ++sends;
        return sends == 1 ? QByteArray("#~x~#\r0\r") : sends == 3 ? QByteArray("0\r") : QByteArray("#~x~#\r");
    };
    transfer.LoadTransfer({"ADR2", "BUZ1", "ENU3"}, {"ADR2", "BUZ1", "ENU3"});
    transfer.ExpectAcknowledgements();
    StartByHand();
    TickUntilDone();
    EXPECT_EQ(fake->written,
              (QList<QByteArray>{"ADR2;", "BUZ1;", "BUZ1;", "ENU3;", "ENU3;", "ENU3;", "ENU3;"}));
    ASSERT_EQ(sentAtTick.size(), 7);
    EXPECT_EQ(sentAtTick[1] - sentAtTick[0], 1) << "the noise before ADR2's 0 cost nothing";
    EXPECT_EQ(sentAtTick[2] - sentAtTick[1], TBatchTransfer::ReplyWaitTicks + 1)
        << "BUZ1 again after the wait";
    EXPECT_EQ(finished, QList<TResult>{TResult::Unreadable});
    EXPECT_EQ(transfer.FailedCommand(), "ENU3");
    EXPECT_EQ(transfer.TransferIndex(), 2) << "ADR2 and BUZ1 were acknowledged, ENU3 not";
    EXPECT_TRUE(logLines.contains("TFrmTraffic: Command not acknowledged: ENU3"));

    finished.clear();
    fake->written.clear();
    transfer.LoadTransfer({"ADR?"}, {"ADR"});
    StartByHand();
    TickUntilDone();
    EXPECT_EQ(finished, QList<TResult>{TResult::Ok});
    EXPECT_EQ(transfer.Expected(), QList<QByteArray>{"ADR#~x~#"});
}

// The indicator answers, but refuses the setting: the refused command is logged and reported,
// and nothing is sent after the transfer has ended.
TEST(TransferRefusal, RefusedFourTimesNamesTheCommand)
{
    OpenBoxDialogs dialogs;
    TCommandLink link;
    auto transport = std::make_unique<FakeTransport>();
    FakeTransport* fake = transport.get();
    link.InstallTransport(std::move(transport));
    link.ResetLink();
    link.SetLinkMode(lmWriteTransfer);
    QList<QByteArray> logLines;
    QObject::connect(&link, &TCommandLink::LogMessage, &link,
                     [&](const QByteArray& line) { logLines << line; });
    fake->responder = [](const QByteArray&) { return QByteArray("?\r"); };

    TBatchTransfer transfer(link);
    int finishedCount = 0;
    QObject::connect(&transfer, &TBatchTransfer::Finished, &transfer, [&] { ++finishedCount; });
    transfer.LoadTransfer({"IDN\"ABCDEFGHIJKLM\"", "BUZ1"}, {"IDN\"ABCDEFGHIJKLM\"", "BUZ1"});
    EXPECT_EQ(transfer.Run(), TResult::NotResponding);
    kxtest::spin(200); // the timer and the late "?" would be handled here
    EXPECT_EQ(fake->written.size(), 4);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_TRUE(dialogs.texts.isEmpty());
    EXPECT_EQ(transfer.RefusedCommand(), "IDN\"ABCDEFGHIJKLM\"");
    EXPECT_EQ(logLines, QList<QByteArray>{"TFrmTraffic: Command refused: IDN\"ABCDEFGHIJKLM\""});
}

} // namespace
