// Connections that come and go: the traffic log's connect and disconnect lines, a refused
// connection, and the indicator's end closing the line.
#include "ViewerRig.h"

#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CommandLink.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "Simulator.h"
#include "StatusBar.h"
#include "TestUtil.h"
#include "dmViewer.h"
#include "pexMimicDisp.h"

#include <QAction>
#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// True when no segment of the display is dark. The tests below expect this picture once the window
// is disconnected.
bool AllLit(TPexMimicDisp& mimic)
{
    for (int s = 0; s < mimic.LCD.SegmentMap().CodeCount(); ++s)
        if (!mimic.LCD.SegmentLit(s))
            return false;
    return true;
}

TEST(Connection, TrafficLogRecordsConnectPollsAndDisconnect)
{
    const QString logName = kxtest::tempDir() + "/traffic.log";
    ViewerRig rig(ViewerRig::TcpSim(), false,
                  "CommsLoggingEnabled=1\r\nCommsLoggingFile=" + logName.toLocal8Bit() + "\r\n");
    rig.Connect();
    // Waits for four sent commands, so the polls are in the log before the line is closed.
    ASSERT_TRUE(rig.WaitForSent(4));
    // The same menu action connects and disconnects; its text tells which comes next.
    rig.window->Menus().Connect2->trigger();
    ASSERT_TRUE(kxtest::waitUntil([&] { return !rig.window->Pages().PageVisible(pgTest); }));
    // Destroying the window ends the logging. It must happen before the file is read, or the final
    // "Logging stopped" line would not be there.
    rig.window.reset();

    QFile log(logName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    const QByteArray order[] = {"CommsLoggingInit: Logging started\r\n",
                                "TFrmMain.FIOInterfaceConnect: Connected to indicator\r\n",
                                ":  out: S98;STP;\r\n",
                                ":  out: S99;ENU?;\r\n",
                                ":  out: FPL?;\r\n",
                                "TFrmMain.FIOInterfaceDisconnect: Disconnected from indicator\r\n",
                                "CommsLoggingDestroy: Logging stopped\r\n"};
    // Each search starts where the last line was found, so the lines must appear in this order,
    // with other traffic allowed between them. A line that is not found leaves the position alone,
    // and the rest are still checked.
    qsizetype at = 0;
    for (const QByteArray& line : order) {
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GE(found, 0) << line.data() << "\n" << text.data();
        at = found < 0 ? at : found;
    }
    EXPECT_TRUE(text.contains(":  in: ")) << "replies with their terminator";
}

TEST(Connection, RefusedConnectionIsReportedAndTheWindowStaysDisconnected)
{
    ViewerRig rig;
    // Listening once and closing again yields a port number that was free a moment ago and now has
    // no listener, so the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    TComSettings values = ReadComSettings(*rig.dat);
    values.TcpPort = closed.serverPort();
    closed.close();
    rig.window->ConnectWith(values);
    ASSERT_TRUE(kxtest::waitUntil([&] { return !rig.dialogs.texts().isEmpty(); }));
    kxtest::spin(300); // and no second box after it
    // The system's reason and the peer, in one error box (no full stop after the bracket).
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Error),
              QStringList{QStringLiteral("Asynchronous socket error 111: Connection refused (127.0.0.1:%1)")
                              .arg(values.TcpPort)});
    // Counts boxes of all kinds, so a warning or a question beside the one error would show up
    // here.
    EXPECT_EQ(rig.dialogs.texts().size(), 1) << rig.dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(rig.window->Pages().PageVisible(pgTest));
    EXPECT_EQ(rig.window->Menus().Connect2->text(), "&Connect");
    EXPECT_TRUE(rig.sent.isEmpty());
}

TEST(Connection, IndicatorClosingTheLineIsADisconnect)
{
    ViewerRig rig;
    rig.Connect();
    ASSERT_TRUE(rig.WaitForSent(4));
    // The Test page must be the current one when the line drops, or the change of page checked
    // below would prove nothing.
    rig.window->Pages().ShowPage(pgTest);
    rig.sim->stop();
    ASSERT_TRUE(kxtest::waitUntil([&] { return !rig.window->Pages().PageVisible(pgTest); }));
    // The Test page goes with the line; the window lands on the Display page, not the Log page.
    EXPECT_EQ(rig.window->Pages().CurrentPage(), pgDisplay);
    EXPECT_TRUE(AllLit(rig.window->DisplayMimic()));
    EXPECT_EQ(rig.window->Menus().Connect2->text(), "&Connect");
    EXPECT_TRUE(rig.window->StatusBar().PanelText(2).isEmpty());
    // The polling must end with the line: the count of sent commands may not grow during 300 ms.
    const int after = rig.sent.size();
    kxtest::spin(300);
    EXPECT_EQ(rig.sent.size(), after);
}

// The user disconnects while the window still waits for the line to settle.
TEST(Connection, DisconnectDuringTheSettleWaitLeavesTheWindowDisconnected)
{
    ViewerRig rig;
    bool waiting = false;
    // Started before Connect(), so that it fires while the window is still connecting. The ticks
    // left are read before the trigger, since the disconnect may end the wait.
    QTimer::singleShot(300, rig.window.get(), [&] {
        waiting = rig.window->Link().WaitTicksLeft() > 0;
        rig.window->Menus().Connect2->trigger();
    });
    rig.Connect();
    // Long enough for a connect sequence that wrongly carried on to send its first commands.
    kxtest::spin(2000);
    // If the timer came outside the settle wait, the test would not have tried its case, so that
    // counts as a failure.
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(rig.window->Pages().PageVisible(pgTest));
    EXPECT_EQ(rig.window->Menus().Connect2->text(), "&Connect");
    EXPECT_FALSE(rig.window->Menus().ReadSettings1->isEnabled());
    EXPECT_TRUE(rig.sent.isEmpty()) << rig.sent.join('|').data();
    EXPECT_TRUE(AllLit(rig.window->DisplayMimic()));
}

} // namespace
