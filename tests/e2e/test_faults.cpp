// A faulty indicator end to end: the window against the simulator's fault modes and against a
// peer that accepts and never answers. For each fault: what goes out on the wire, what the
// user sees (a box, the LCD blanked, a clean disconnect), a window that keeps answering, the
// link recovering once the fault ends, and the settings record and the configuration file
// untouched.
#include "ViewerRig.h"

#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CommandLink.h"
#include "Instrument.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "OpenBoxDialogs.h"
#include "QtDialogService.h"
#include "SettingsModel.h"
#include "SettingsWindow.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "pexMimicDisp.h"
#include "trafficdlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

const QByteArray Blank = "00000000000000000000";
constexpr int SegmentsUsed = 69;

bool SegmentOn(const QByteArray& hex, int segment)
{
    return (QByteArray(1, hex[segment / 4]).toInt(nullptr, 16) >> (3 - segment % 4)) & 1;
}

// The window's LCD shows exactly this display data.
bool Shows(TPexMimicDisp& mimic, const QByteArray& hex)
{
    if (hex.size() != 20)
        return false;
    for (int s = 0; s < SegmentsUsed; ++s)
        if (mimic.LCD.SegmentLit(s) != SegmentOn(hex, s))
            return false;
    return true;
}

QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Posts a zero-time call every 100 ms and keeps the longest time between two of them running:
// the window's event loop answering, nested loops and open boxes included.
class Responsiveness
{
public:
    Responsiveness()
    {
        FClock.start();
        QObject::connect(&FPost, &QTimer::timeout, &FContext, [this] {
            QTimer::singleShot(0, &FContext, [this] {
                const qint64 now = FClock.elapsed();
                FLongestGapMs = std::max(FLongestGapMs, now - FLastRunMs);
                FLastRunMs = now;
            });
        });
        FPost.start(100);
    }
    qint64 LongestGapMs() const { return std::max(FLongestGapMs, FClock.elapsed() - FLastRunMs); }

private:
    QObject FContext;
    QTimer FPost;
    QElapsedTimer FClock;
    qint64 FLastRunMs = 0;
    qint64 FLongestGapMs = 0;
};

// A TCP peer that takes the connection and never says a word.
class MutePeer
{
public:
    MutePeer()
    {
        FServer.listen(QHostAddress::LocalHost);
        QObject::connect(&FServer, &QTcpServer::newConnection, &FServer, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection())
                s->setParent(&FServer);
        });
    }
    quint16 Port() const { return FServer.serverPort(); }

private:
    QTcpServer FServer;
};

enum class TPeer { Simulator, Mute };
enum class TLcd {
    Blanked, // no display data in time: the LCD goes blank
    Follows, // the LCD shows the display data that arrives
    Any,     // the line went down: whatever was last shown
};

struct TFaultCase {
    const char* name;
    TPeer peer;
    std::function<void(kxsim::SimOptions&)> fault;
    // What the user sees while the fault lasts.
    QString box; // the box that opens (and stays open while events run), or none
    TLcd lcd;
    bool disconnects; // the line closes and the window shows itself disconnected
};

void PrintTo(const TFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class Faults : public ::testing::TestWithParam<TFaultCase>
{
};

TEST_P(Faults, WindowSurvivesAndTheLinkRecovers)
{
    const TFaultCase& row = GetParam();
    kxsim::SimOptions options = ViewerRig::TcpSim();
    if (row.fault)
        row.fault(options);
    ViewerRig rig(options);
    kxtest::OpenBoxDialogs boxes(10000);
    int sentWhenBoxOpened = -1;
    // The box stays open until polls have gone on beneath it (or, where the line is down, a while).
    boxes.closeWhen = [&] {
        if (sentWhenBoxOpened < 0)
            sentWhenBoxOpened = rig.sent.size();
        return rig.sent.size() >= sentWhenBoxOpened + 3 || !rig.window->Instrument().Connected();
    };
    const QString iniName = rig.dir + "/vKX7300.ini";
    const QByteArray iniBefore = FileBytes(iniName);
    const QList<QByteArray> recordBefore = rig.window->Settings().Working.GetCommands();
    TPexMimicDisp& lcd = rig.window->DisplayMimic();
    TInstrument& instrument = rig.window->Instrument();

    MutePeer mute;
    const TComSettings simulator = ReadComSettings(*rig.dat);
    TComSettings values = simulator;
    if (row.peer == TPeer::Mute)
        values.TcpPort = mute.Port();
    Responsiveness window;
    rig.window->ConnectWith(values);

    // The connect sequence goes out whatever the indicator does.
    ASSERT_TRUE(rig.WaitForSent(2, 10000));
    EXPECT_EQ(rig.sent[0], "S98;STP;");
    EXPECT_EQ(rig.sent[1], "S99;ENU?;");

    if (!row.box.isEmpty()) {
        ASSERT_TRUE(kxtest::waitUntil([&] { return !boxes.texts.isEmpty() && boxes.open == 0; }, 10000));
        EXPECT_EQ(boxes.texts.first(), row.box);
        EXPECT_FALSE(boxes.timedOut) << "polls stopped while the box was open";
    }
    if (row.disconnects) {
        ASSERT_TRUE(kxtest::waitUntil([&] { return !instrument.Connected(); }, 10000));
        EXPECT_EQ(rig.window->Menus().Connect2->text(), "&Connect");
        const int sent = rig.sent.size();
        kxtest::spin(300);
        EXPECT_EQ(rig.sent.size(), sent) << "nothing goes out on a closed line";
    } else {
        // The polls go on: display polls, and where they are answered quickly enough to see
        // ten of them, a status query every tenth.
        const bool answered = row.lcd == TLcd::Follows;
        ASSERT_TRUE(rig.WaitForSent(answered ? 12 : 6, 10000));
        EXPECT_TRUE(rig.SentFrom(2).contains("FPL?;"));
        if (answered) {
            EXPECT_TRUE(rig.SentFrom(2).contains("S99;ESR?;"));
        }
        EXPECT_TRUE(instrument.Connected());
        if (rig.received.isEmpty()) {
            // Unanswered polls are not repeated before the response time-out.
            for (int i = 3; i < rig.sentAtTick.size(); ++i)
                EXPECT_GE(rig.sentAtTick[i] - rig.sentAtTick[i - 1], instrument.ResponseTimeout()) << i;
        }
    }
    switch (row.lcd) {
    case TLcd::Blanked:
        EXPECT_TRUE(kxtest::waitUntil([&] { return Shows(lcd, Blank); }, 3000)) << "the LCD is blanked";
        break;
    case TLcd::Follows:
        EXPECT_TRUE(kxtest::waitUntil([&] { return Shows(lcd, rig.LastDisplayReply()); }, 3000));
        break;
    case TLcd::Any:
        break;
    }
    // One box for the fault, however long it lasts.
    EXPECT_EQ(boxes.texts, row.box.isEmpty() ? QStringList{} : QStringList{row.box})
        << boxes.texts.join('|').toStdString();

    // The fault ends: the simulator behaves again, or the window reconnects to it.
    rig.sim->clearFaults();
    rig.sim->clock().advance(1000); // held replies go out (a real clock ignores it)
    if (row.peer == TPeer::Mute || row.disconnects) {
        if (instrument.Connected())
            rig.window->Menus().Connect2->trigger();
        ASSERT_TRUE(kxtest::waitUntil([&] { return !instrument.Connected() && !instrument.Connecting(); }));
        rig.window->ConnectWith(simulator);
    }
    const int before = rig.received.size();
    EXPECT_TRUE(kxtest::waitUntil(
        [&] {
            return rig.received.size() > before + 3 && !rig.LastDisplayReply().isEmpty() &&
                   Shows(lcd, rig.LastDisplayReply()) && !Shows(lcd, Blank);
        },
        10000))
        << "the LCD follows the indicator again";
    EXPECT_TRUE(instrument.StopAndEnquire()) << "a transaction is answered again";

    EXPECT_LE(window.LongestGapMs(), 1000) << "the window stopped answering";
    EXPECT_EQ(rig.window->Settings().Working.GetCommands(), recordBefore);
    EXPECT_EQ(FileBytes(iniName), iniBefore);
}

const QString NotResponding = QStringLiteral("Instrument Not Responding");

const TFaultCase Cases[] = {
    {"silent", TPeer::Simulator, [](kxsim::SimOptions& o) { o.silent = true; }, NotResponding, TLcd::Blanked,
     false},
    {"mute_peer", TPeer::Mute, nullptr, NotResponding, TLcd::Blanked, false},
    {"delay_beyond_timeout", TPeer::Simulator, [](kxsim::SimOptions& o) { o.delayMs = 600; }, NotResponding,
     TLcd::Follows, false},
    // The replies wait on the simulator's stopped clock and come all at once when the fault ends.
    {"delay_held", TPeer::Simulator,
     [](kxsim::SimOptions& o) {
         o.delayMs = 600;
         o.manualClock = true;
     },
     NotResponding, TLcd::Blanked, false},
    {"reject_all", TPeer::Simulator, [](kxsim::SimOptions& o) { o.rejectRate = 1.0; }, NotResponding,
     TLcd::Blanked, false},
    {"reject_some", TPeer::Simulator, [](kxsim::SimOptions& o) { o.rejectRate = 0.3; }, "", TLcd::Follows,
     false},
    {"split", TPeer::Simulator, [](kxsim::SimOptions& o) { o.split = true; }, "", TLcd::Follows, false},
    {"noise", TPeer::Simulator, [](kxsim::SimOptions& o) { o.noiseRate = 1.0; }, "", TLcd::Follows, false},
    {"drop_after", TPeer::Simulator, [](kxsim::SimOptions& o) { o.dropAfter = 6; }, "", TLcd::Any, true},
    // The line goes while the enquiry waits for its answer.
    {"close_on_enquiry", TPeer::Simulator,
     [](kxsim::SimOptions& o) {
         o.commandFaults = {{kxsim::CommandFault::Kind::Close, "ENU", 0}};
     },
     QStringLiteral("Connection to the indicator lost"), TLcd::Any, true},
};

INSTANTIATE_TEST_SUITE_P(Table, Faults, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TFaultCase>& info) { return info.param.name; });

// A failure the window reports while the transfer dialog is up (the transport's error, raised
// here as the transport raises it) opens its box above that dialog, where the technician sees
// it, not beneath it under the main window; once the box is closed, Cancel ends the transfer.
TEST(FaultDuringTransfer, BoxOpensAboveTheTransferDialogAndCancelThenEndsTheTransfer)
{
    kxsim::SimOptions options = ViewerRig::TcpSim();
    options.commandFaults = {{kxsim::CommandFault::Kind::Ignore, "IDN", 0}};
    ViewerRig rig(options);
    rig.Connect();
    ASSERT_TRUE(kxtest::waitUntil([&] { return rig.window->Menus().ReadSettings1->isEnabled(); }, 10000));
    ASSERT_TRUE(rig.WaitForSent(4));

    // The real boxes, each with its own event loop.
    kx::useQtDialogs();
    kx::DialogService* scripted = kx::setDialogService(nullptr);
    TFrmTraffic& transfer = rig.window->SettingsCommands().TrafficDialog();
    QStringList boxes;
    QWidget* boxParent = nullptr;
    bool transferShownBeneath = false;
    bool failed = false;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, &step, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            boxParent = box->parentWidget();
            transferShownBeneath = transfer.isVisible();
            box->button(QMessageBox::Ok)->click();
        } else if (!failed && transfer.isVisible() && rig.sent.last() == "IDN?;") {
            failed = true;
            // From a call of its own, as the transport reports it.
            QTimer::singleShot(0, rig.window.get(), [&] {
                emit rig.window->Instrument().TransportFailed(
                    QStringLiteral("Asynchronous socket error 110: Connection timed out (127.0.0.1:2222)"));
            });
        } else if (failed && !boxes.isEmpty() && transfer.isVisible()) {
            transfer.btnCancel->click();
        }
    });
    step.start(20);
    rig.window->Menus().ReadSettings1->trigger();
    step.stop();
    kx::setDialogService(scripted);
    kx::setDefaultDialogService(nullptr);

    EXPECT_EQ(boxes, QStringList{"Asynchronous socket error 110: Connection timed out (127.0.0.1:2222)"});
    EXPECT_EQ(boxParent, &transfer);
    EXPECT_TRUE(transferShownBeneath);
    EXPECT_FALSE(transfer.isVisible());
    EXPECT_FALSE(rig.window->Pages().PageVisible(pgSettings)) << "a cancelled read takes nothing";
    const int sent = rig.sent.size();
    EXPECT_TRUE(rig.WaitForSent(sent + 2)) << "the polls go on";
}

} // namespace
