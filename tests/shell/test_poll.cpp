// The poll cycle: which poll a free link sends in each tick, by link mode and poll gates.
#include "CommandLink.h"
#include "PollCycle.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace
{

// Connected, silent, and recording what is written.
class WireRecorder final : public TIOIface
{
public:
    // Points to the fixture's list and is not owned: the link takes over the recorder, while the
    // test goes on reading what was written.
    QList<QByteArray>* written;
    explicit WireRecorder(QList<QByteArray>* w) : written(w) {}
    bool Connected() const override { return true; }
    void Open() override { RaiseConnect(); }
    void Close() override { RaiseDisconnect(); }
    void Write(const QByteArray& data) override { *written << data; }
    QString Description() const override { return QStringLiteral("recorder"); }

protected:
    QByteArray ReadAvailable() override { return {}; }
};

class PollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        link.InstallTransport(std::make_unique<WireRecorder>(&wire));
        // The time-out is set before ResetLink() so that the link starts afresh with the new
        // value; the tests that change it keep this order.
        link.ResponseTimeout = 0; // every tick is free: one poll a tick
        link.ResetLink();
        link.UnitAddress = 5;
        link.LinkMode = lmDisplay;
    }

    // The ticks (from 0) in which a command went out, over n ticks.
    QList<int> Ticks(int n)
    {
        // Ticks are numbered from 0 in each call, not from the start of the test. A tick counts
        // when the list of written commands has grown during it.
        QList<int> at;
        for (int t = 0; t < n; ++t) {
            const auto before = wire.size();
            // The link decides whether the step runs at all; PollStep() then picks the command by
            // mode and gates.
            link.LinkTick([this] { cycle.PollStep(); });
            if (wire.size() > before)
                at << t;
        }
        return at;
    }

    kxtest::ScriptedDialogs dialogs;
    QList<QByteArray> wire;
    TCommandLink link;
    // Declared after the link it is built on, so it is also destroyed first.
    TPollCycle cycle{link};
};

TEST_F(PollTest, NineDisplayPollsThenOneStatusQueryWithTheAddress)
{
    for (TLinkMode mode : {lmDisplay, lmCalibration}) {
        wire.clear();
        link.ResetLink();
        link.LinkMode = mode;
        // Two whole cycles of nine display polls and one status query. Ending on a cycle's
        // boundary lets the second mode start from the first display poll with the same cycle
        // object.
        Ticks(20);
        QList<QByteArray> expected;
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < 9; ++i)
                expected << "FPL?;";
            expected << "S05;ESR?;";
        }
        EXPECT_EQ(wire, expected) << int(mode);
    }
}

TEST_F(PollTest, GatesAndModesThatSendNothing)
{
    struct Case {
        TLinkMode mode;
        bool calibrationBusy;
        bool suspended;
        bool polledLogging;
    };
    // Logging sends nothing unless it is polled, and nothing even then while polling is suspended.
    // The last four rows have polled logging on to show that it opens no other mode.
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
        wire.clear();
        link.LinkMode = c.mode;
        link.CalibrationBusy = c.calibrationBusy;
        link.PollingSuspended = c.suspended;
        cycle.PolledLogging = [&] { return c.polledLogging; };
        // More than one cycle of ten, so a status query that slipped past the gates would show as
        // well.
        Ticks(15);
        EXPECT_TRUE(wire.isEmpty()) << int(c.mode) << c.calibrationBusy << c.suspended;
    }
}

TEST_F(PollTest, PolledLoggingAsksForWeightSamples)
{
    link.LinkMode = lmLog;
    cycle.PolledLogging = [] { return true; };
    Ticks(3);
    EXPECT_EQ(wire, QList<QByteArray>({"S05;MSV?;", "S05;MSV?;", "S05;MSV?;"}));
}

TEST_F(PollTest, WithoutRepliesOnePollEveryResponseTimeout)
{
    link.ResponseTimeout = 20;
    link.ResetLink();
    // 61 ticks run from 0 to 60, so the last one has just sent a poll. Its wait of 20 has already
    // been counted down once, which leaves 19.
    EXPECT_EQ(Ticks(61), QList<int>({0, 20, 40, 60}));
    EXPECT_EQ(link.PollWaitTicks, 19) << "the poll sent in this tick has ResponseTimeout - 1 left";
}

TEST_F(PollTest, AReplyFreesTheNextPollForTheFollowingTick)
{
    link.ResponseTimeout = 20;
    link.ResetLink();
    EXPECT_EQ(Ticks(1), QList<int>({0}));
    // Without this reply the next poll would wait until 20 ticks after the first. The {0} below is
    // the first tick of a new call, the second tick overall.
    link.ReceiveData("0000000000000000000F\r");
    EXPECT_EQ(Ticks(1), QList<int>({0}));
}

} // namespace
