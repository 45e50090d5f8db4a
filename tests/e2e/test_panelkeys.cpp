// Clicking the keys of the live panel: short and held presses reach the indicator as its key
// commands, the timer releases a key held too long, and nothing is sent while disconnected.
#include "ViewerRig.h"

#include "ManualClock.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "pexMimicDisp.h"

#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A pixel of the key, found in the key map as it is fitted to the panel on screen.
QPoint KeyPoint(const TPexMimicDisp& mimic, int key)
{
    const TPexBitmap& map = mimic.Buttons.ButtonMap();
    // The search starts at the middle row: in a map 100 high, rows 50 to 99 are looked at. A key
    // with no pixel there gives (-1, -1).
    for (int y = map.Height() / 2; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            if (map.CodeAt(x, y) == key)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

class PanelKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is the context object, so the lines are appended in its thread and the
        // connection ends with it.
        QObject::connect(rig.sim.get(), &kxsim::Simulator::traffic, rig.window.get(),
                         [this](const QByteArray& line) { simHeard << line; });
        ASSERT_TRUE(rig.window->DisplayMimic().Buttons.Loaded());
    }

    // Called by each test that needs the link, not by SetUp, so that a test can also click while
    // disconnected.
    void Connect()
    {
        rig.Connect();
        ASSERT_TRUE(rig.WaitForSent(3));
    }

    TPexMimicDisp& Mimic() { return rig.window->DisplayMimic(); }
    // Leaves out the poll "FPL?;", which shares the prefix, and keeps the key commands in the
    // order sent.
    QList<QByteArray> KeyCommands() const
    {
        QList<QByteArray> keys;
        for (const QByteArray& c : rig.sent)
            if (c.startsWith("FPL") && c != "FPL?;")
                keys << c;
        return keys;
    }

    // Declared before rig, so it is built before the window and outlives it.
    kxtest::ManualClock clock;
    ViewerRig rig;
    QList<QByteArray> simHeard;
};

TEST_F(PanelKeysTest, ShortClickSendsTheKeyAndTheIndicatorHearsIt)
{
    Connect();
    const QPoint grossNet = KeyPoint(Mimic(), 2);
    QTest::mousePress(&Mimic(), Qt::LeftButton, {}, grossNet);
    // One millisecond short of the 2000 at which the next test sees the held form.
    clock.advance(1999);
    kxtest::spin(50);
    QTest::mouseRelease(&Mimic(), Qt::LeftButton, {}, grossNet);
    EXPECT_EQ(KeyCommands(), QList<QByteArray>({"FPL3;"}));
    // The command is sent at once but reaches the simulator later, so its arrival is waited for.
    EXPECT_TRUE(kxtest::waitUntil([&] { return simHeard.contains("<< FPL3"); })) << simHeard.join('|').data();
}

TEST_F(PanelKeysTest, KeyHeldTwoSecondsIsSentByTheTimerAndTheLaterReleaseSendsNothing)
{
    Connect();
    const QPoint function = KeyPoint(Mimic(), 4);
    QTest::mousePress(&Mimic(), Qt::LeftButton, {}, function);
    // Real time passes here while the manual clock stands still, so the key does not yet count as
    // held.
    kxtest::spin(50);
    EXPECT_TRUE(KeyCommands().isEmpty());
    clock.advance(2000);
    ASSERT_TRUE(kxtest::waitUntil([&] { return !KeyCommands().isEmpty(); }, 1000));
    EXPECT_EQ(KeyCommands(), QList<QByteArray>({"FPL6,1;"}));
    QTest::mouseRelease(&Mimic(), Qt::LeftButton, {}, function);
    // Leaves time for a wrong second command to show up before the count is checked.
    kxtest::spin(50);
    EXPECT_EQ(KeyCommands().size(), 1);
    EXPECT_TRUE(kxtest::waitUntil([&] { return simHeard.contains("<< FPL6,1"); }));
}

TEST_F(PanelKeysTest, EveryKeyHasItsCommand)
{
    Connect();
    // Key codes 0 to 3 give FPL1 to FPL4, but code 4 gives FPL6.
    for (int key = 0; key < 5; ++key) {
        const QPoint p = KeyPoint(Mimic(), key);
        ASSERT_GE(p.x(), 0) << key;
        QTest::mouseClick(&Mimic(), Qt::LeftButton, {}, p);
    }
    EXPECT_EQ(KeyCommands(), QList<QByteArray>({"FPL1;", "FPL2;", "FPL3;", "FPL4;", "FPL6;"}));
}

TEST_F(PanelKeysTest, DisconnectedKeySaysSoAndSendsNothing)
{
    QTest::mouseClick(&Mimic(), Qt::LeftButton, {}, KeyPoint(Mimic(), 0));
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Information),
              QStringList({"Instrument must be connected"}));
    // Counts boxes of every kind, so a second one of another kind would fail too.
    EXPECT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_TRUE(rig.sent.isEmpty());
}

TEST_F(PanelKeysTest, CalibrationMimicHasNoKeys)
{
    EXPECT_FALSE(rig.window->CalibrationMimic().Buttons.Loaded());
}

} // namespace
