// The poll cycle of the instrument: which poll a free link sends in each tick, by link mode,
// poll gates and the polls other subsystems provide.
#include "Instrument.h"
#include "RecordingTransport.h"
#include "ScriptedDialogs.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace
{

class PollTest : public ::testing::Test
{
protected:
    // The timer is stopped first, so that no tick of its own can add a poll between the steps of a
    // test.
    void SetUp() override
    {
        // The test steps the ticks itself.
        instrument.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        instrument.SetResponseTimeout(0); // every tick is free: one poll a tick
        Reconnect();
        // Shows up as the "S05;" prefix. It outlasts a later Reconnect, which the status query's
        // expected text relies on.
        link.SetUnitAddress(5);
        instrument.SetLinkMode(lmDisplay);
    }

    // The ticks (from 0) in which a command went out, over n ticks.
    QList<int> Ticks(int n)
    {
        QList<int> at;
        for (int t = 0; t < n; ++t) {
            // A tick counts as sending when the wire has grown; two commands in one tick would
            // still give one entry.
            const auto before = wire->size();
            instrument.Tick();
            if (wire->size() > before)
                at << t;
        }
        return at;
    }

    // Starts again as after a new connection, without the connect sequence.
    void Reconnect()
    {
        auto transport = std::make_unique<kxtest::RecordingTransport>(wire);
        // With the opening not announced, the connect sequence has nothing to start it.
        transport->announceOpen = false;
        instrument.ConnectTransport(std::move(transport));
        // The list is shared by successive transports, so what earlier ones wrote is still in it.
        wire->clear();
    }

    kxtest::ScriptedDialogs dialogs;
    std::shared_ptr<QList<QByteArray>> wire = std::make_shared<QList<QByteArray>>();
    TInstrument instrument;
    // Refers into instrument and must be declared after it.
    TCommandLink& link = instrument.Link();
};

// Ten ticks make one cycle. The display poll goes out without an address, the status query with
// one.
TEST_F(PollTest, NineDisplayPollsThenOneStatusQueryWithTheAddress)
{
    for (TLinkMode mode : {lmDisplay, lmCalibration}) {
        Reconnect();
        instrument.SetLinkMode(mode);
        QList<QByteArray> expected;
        // The second round shows that the count starts over after the status query.
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < 9; ++i) {
                Ticks(1);
                expected << "FPL?;";
                EXPECT_EQ(instrument.LastPoll(), pkDisplay);
            }
            Ticks(1);
            expected << "S05;ESR?;";
            EXPECT_EQ(instrument.LastPoll(), pkStatus);
        }
        EXPECT_EQ(*wire, expected) << int(mode);
    }
}

TEST_F(PollTest, GatesAndModesThatSendNothing)
{
    struct Case {
        TLinkMode mode;
        bool calibrationBusy;
        bool suspended;
        bool logPolled;
    };
    // The rows with logPolled set outside lmLog check that a provider registered for the log is
    // left alone in other modes; the suspended row checks that it is also held back in its own.
    const Case cases[] = {
        {lmDisplay, true, false, false},
        {lmDisplay, false, true, false},
        {lmCalibration, true, false, false},
        {lmLog, false, false, false},
        {lmLog, false, true, true},
        {lmTerminal, false, false, true},
        {lmIdle, false, false, true},
        {lmReadTransfer, false, false, true},
        {lmWriteTransfer, false, false, true},
    };
    for (const Case& c : cases) {
        wire->clear();
        instrument.SetLinkMode(c.mode);
        // The cases share one instrument, so both gates are set every time, or the previous row's
        // state would carry over.
        link.SetCalibrationBusy(c.calibrationBusy);
        if (c.suspended)
            link.SuspendPolling();
        else
            link.ResumePolling();
        // An empty text from the provider means there is nothing to poll in this tick.
        instrument.SetPollProvider(lmLog,
                                   [&] { return c.logPolled ? QByteArray("S05;MSV?;") : QByteArray(); });
        // More than one cycle of ten, so that a status query slipping through would be seen as
        // well as a display poll.
        Ticks(15);
        EXPECT_TRUE(wire->isEmpty()) << int(c.mode) << c.calibrationBusy << c.suspended;
    }
}

TEST_F(PollTest, AProvidedPollGoesOutInItsModeOnly)
{
    instrument.SetPollProvider(lmLog, [] { return QByteArray("S05;MSV?;"); });
    instrument.SetLinkMode(lmLog);
    Ticks(3);
    EXPECT_EQ(*wire, QList<QByteArray>({"S05;MSV?;", "S05;MSV?;", "S05;MSV?;"}));
    EXPECT_EQ(instrument.LastPoll(), pkMode);
    wire->clear();
    // The provider stays registered; the change of mode alone brings the display poll back.
    instrument.SetLinkMode(lmDisplay);
    Ticks(1);
    EXPECT_EQ(*wire, QList<QByteArray>({"FPL?;"}));
}

TEST_F(PollTest, WithoutRepliesOnePollEveryResponseTimeout)
{
    instrument.SetResponseTimeout(20);
    Reconnect();
    // The 61 ticks are numbered 0 to 60, so the fourth poll goes out in the very last one.
    EXPECT_EQ(Ticks(61), QList<int>({0, 20, 40, 60}));
    EXPECT_EQ(link.PollWaitTicks(), 19) << "the poll sent in this tick has ResponseTimeout - 1 left";
}

TEST_F(PollTest, AReplyFreesTheNextPollForTheFollowingTick)
{
    instrument.SetResponseTimeout(20);
    Reconnect();
    EXPECT_EQ(Ticks(1), QList<int>({0}));
    link.ReceiveData("0000000000000000000F\r");
    // Ticks counts from 0 again, so this is the tick right after the reply. Without the reply the
    // link would stay busy until 20 ticks after the first poll.
    EXPECT_EQ(Ticks(1), QList<int>({0}));
}

} // namespace
