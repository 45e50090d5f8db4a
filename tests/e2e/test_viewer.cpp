// The program against the simulated indicator: the connect sequence and the poll cycle on the
// wire, the live LCD, the pages that silence the polls, disconnecting, and the status bar.
#include "ViewerRig.h"

#include "CommandLink.h"
#include "Instrument.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "Simulator.h"
#include "StatusBar.h"
#include "TestUtil.h"
#include "pexMimicDisp.h"

#include <QAction>
#include <gtest/gtest.h>

namespace
{

// The two commands that come before the display polls, after connecting and again on the return
// from the test page.
const QList<QByteArray> Enquiry = {"S98;STP;", "S99;ENU?;"};

// Builds the expected traffic: ten commands a cycle, nine display polls and then one status query.
QList<QByteArray> PollCycles(int cycles)
{
    QList<QByteArray> polls;
    for (int c = 0; c < cycles; ++c) {
        for (int i = 0; i < 9; ++i)
            polls << "FPL?;";
        polls << "S99;ESR?;";
    }
    return polls;
}

// The segments the display data lights, as the indicator numbers them.
std::vector<bool> Segments(const QByteArray& data, int count)
{
    // Each hex digit carries four segments, highest bit first. For "A0" the first digit is 10,
    // binary 1010, so segments 0 and 2 are lit. Segments beyond the end of the data stay dark, and
    // a character that is not a hex digit counts as 0.
    std::vector<bool> lit(static_cast<size_t>(count), false);
    for (int s = 0; s < count && s / 4 < data.size(); ++s) {
        const int digit = QByteArray(1, data[s / 4]).toInt(nullptr, 16);
        lit[static_cast<size_t>(s)] = digit & (8 >> (s % 4));
    }
    return lit;
}

// Reads the display in the same form as Segments(), one entry per code, so the two can be compared
// directly.
std::vector<bool> LcdSegments(TPexMimicDisp& mimic)
{
    std::vector<bool> lit;
    for (int s = 0; s < mimic.LCD.SegmentMap().CodeCount(); ++s)
        lit.push_back(mimic.LCD.SegmentLit(s));
    return lit;
}

// The parameter picks the transport: false for TCP, true for a pseudo terminal.
class ConnectSequence : public ::testing::TestWithParam<bool>
{
};

TEST_P(ConnectSequence, HundredQuietTicksThenEnquiryThenNineDisplayPollsAndOneStatusQuery)
{
    ViewerRig rig(ViewerRig::TcpSim(), GetParam());
    const int start = rig.ticks;
    rig.Connect();
    // 22 commands are the 2 of the enquiry plus two poll cycles of 10.
    ASSERT_TRUE(rig.WaitForSent(22)) << rig.sent.size();
    EXPECT_GE(rig.sentAtTick.first() - start, TInstrument::SettleTicks);
    // Cut to 22 because further polls may have gone out by the time the wait ends.
    EXPECT_EQ(rig.sent.mid(0, 22), Enquiry + PollCycles(2));
    EXPECT_TRUE(rig.dialogs.texts().isEmpty()) << rig.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(rig.window->Link().LinkMode(), lmDisplay);
    EXPECT_TRUE(rig.window->Pages().PageVisible(pgTest));
}

INSTANTIATE_TEST_SUITE_P(TcpAndPty, ConnectSequence, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "pty" : "tcp"; });

class ViewerTest : public ::testing::Test
{
protected:
    // Waits for 12 commands, the enquiry and one full poll cycle, so the tests start from steady
    // polling.
    void ConnectAndPoll()
    {
        rig.Connect();
        ASSERT_TRUE(rig.WaitForSent(12));
    }

    ViewerRig rig;
};

TEST_F(ViewerTest, LcdFollowsEveryDisplayReply)
{
    ConnectAndPoll();
    TPexMimicDisp& mimic = rig.window->DisplayMimic();
    const int codes = mimic.LCD.SegmentMap().CodeCount();
    // With no codes both vectors would be empty and every comparison below would pass.
    ASSERT_GT(codes, 0);
    for (int round = 0; round < 3; ++round) {
        const int seen = rig.received.size();
        // Waits for a new reply of 20 characters before its terminator, which marks display data;
        // replies of another length are passed over.
        ASSERT_TRUE(kxtest::waitUntil(
            [&] { return rig.received.size() > seen && rig.received.last().chopped(1).size() == 20; }));
        EXPECT_EQ(LcdSegments(mimic), Segments(rig.LastDisplayReply(), codes))
            << rig.LastDisplayReply().data();
    }
}

TEST_F(ViewerTest, TestPageSilencesThePollsAndTheDisplayPageBringsThemBack)
{
    ConnectAndPoll();
    rig.window->Pages().ShowPage(pgTest);
    EXPECT_EQ(rig.window->Link().LinkMode(), lmTerminal);
    kxtest::spin(150); // a poll still under way may finish
    // Counted after the pause, so a poll already under way is not mistaken for one sent in
    // terminal mode.
    const int quiet = rig.sent.size();
    kxtest::spin(500);
    EXPECT_EQ(rig.sent.size(), quiet);

    rig.window->Pages().ShowPage(pgDisplay);
    ASSERT_TRUE(rig.WaitForSent(quiet + 3));
    // Polling does not simply resume: the enquiry is sent again first.
    EXPECT_EQ(rig.SentFrom(quiet).mid(0, 3), Enquiry + QList<QByteArray>({"FPL?;"}));
}

TEST_F(ViewerTest, SettingsPageKeepsTheDisplayPolls)
{
    ConnectAndPoll();
    rig.window->Pages().SetPageVisible(pgSettings, true);
    rig.window->Pages().ShowPage(pgSettings);
    const int from = rig.sent.size();
    // The status query is one command in ten, so five in a row are bound to include display polls
    // if the cycle goes on.
    ASSERT_TRUE(rig.WaitForSent(from + 5));
    EXPECT_EQ(rig.window->Link().LinkMode(), lmDisplay);
    EXPECT_TRUE(rig.SentFrom(from).contains("FPL?;"));
}

TEST_F(ViewerTest, DisconnectLightsEverySegmentAndRestoresTheConnectCaption)
{
    ConnectAndPoll();
    rig.window->Menus().Connect2->trigger();
    // The test page disappearing is taken as the sign that the disconnect is complete.
    ASSERT_TRUE(kxtest::waitUntil([&] { return !rig.window->Pages().PageVisible(pgTest); }));
    TPexMimicDisp& mimic = rig.window->DisplayMimic();
    // Disconnected means every segment lit, unlike a silent indicator, which leaves them all dark.
    EXPECT_EQ(LcdSegments(mimic), std::vector<bool>(mimic.LCD.SegmentMap().CodeCount(), true));
    EXPECT_EQ(rig.window->Menus().Connect2->text(), "&Connect");
    EXPECT_EQ(rig.window->Menus().Connect2->toolTip(), "Connect to instrument");
    EXPECT_FALSE(rig.window->Menus().ReadSettings1->isEnabled());
    EXPECT_TRUE(rig.window->StatusBar().PanelText(2).isEmpty());
    const int after = rig.sent.size();
    kxtest::spin(300);
    EXPECT_EQ(rig.sent.size(), after) << "no polls while disconnected";
}

TEST_F(ViewerTest, ConnectedStateShowsThePortAndTheDisconnectCaption)
{
    ConnectAndPoll();
    // The port is chosen when the simulator starts, so the expected text is built from it.
    EXPECT_EQ(rig.window->StatusBar().PanelText(2),
              "Port: 127.0.0.1:" + QByteArray::number(rig.sim->tcpPort()));
    EXPECT_EQ(rig.window->Menus().Connect2->text(), "&Disconnect");
    EXPECT_EQ(rig.window->Menus().Connect2->toolTip(), "Disconnect from instrument");
    EXPECT_TRUE(rig.window->Menus().WriteSettings1->isEnabled());
    EXPECT_FALSE(rig.window->StatusBar().PanelText(0).isEmpty()) << "the last command";
}

TEST(SilentIndicator, NoReplyBlanksTheLcdAndPollsOncePerTimeout)
{
    kxsim::SimOptions options = ViewerRig::TcpSim();
    options.silent = true;
    ViewerRig rig(options);
    rig.dialogs.answers.clear();
    rig.Connect();
    // Five commands are the enquiry and three display polls, which gives the two intervals
    // measured below. Each waits out a timeout, hence the longer limit.
    ASSERT_TRUE(rig.WaitForSent(5, 20000));
    // One message in all, although several commands go unanswered.
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Message),
              QStringList({"Instrument Not Responding"}));
    TPexMimicDisp& mimic = rig.window->DisplayMimic();
    EXPECT_EQ(LcdSegments(mimic), std::vector<bool>(mimic.LCD.SegmentMap().CodeCount(), false));
    // After the enquiry, one display poll every ResponseTimeout (20) ticks.
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(rig.sentAtTick[i] - rig.sentAtTick[i - 1], 20) << i;
    // Entries 0 and 1 are the enquiry, so entry 2 is the first poll, from which the intervals
    // above are measured.
    EXPECT_EQ(rig.sent[2], "FPL?;");
}

} // namespace
