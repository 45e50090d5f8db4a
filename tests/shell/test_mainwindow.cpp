// The main window without an indicator: its state at start, menus and short cuts, the
// resize rule, page changes, the status text, the first-run options dialog, the traffic
// log's start and stop, and the error handler.
#include "FrmMain.h"

#include "ComSettings.h"
#include "CommandLink.h"
#include "DisplayPage.h"
#include "HelpWindow.h"
#include "IOIface.h"
#include "LogPage.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "OpenBoxDialogs.h"
#include "PrintJob.h"
#include "RecordingTransport.h"
#include "ScriptedDialogs.h"
#include "SettingsModel.h"
#include "StatusBar.h"
#include "TestUtil.h"
#include "ViewerError.h"
#include "about.h"
#include "comdialog.h"
#include "dmViewer.h"
#include "option.h"
#include "pexMimicDisp.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace
{

// The name is fixed, so each call replaces the file written before it. The file is closed when the
// function returns, so its contents are complete before a TdatViewer opens it. The open is checked
// with EXPECT because ASSERT cannot be used in a function that returns a value.
QString WriteIni(const QByteArray& contents)
{
    const QString name = kxtest::tempDir() + "/vKX7300.ini";
    QFile ini(name);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(contents);
    return name;
}

// The extra text lands inside [General] unless it opens a section of its own, as the [Connection]
// text of the reconnect test does. It must end with a line break, or [Options] would be joined to
// its last line. FirstRun=0 keeps the options dialog from opening at the first show.
QString WriteConfig(const QByteArray& extra = {})
{
    return WriteIni("[General]\r\nBackgroundImage=vKX7300panel.jpg\r\n" + extra +
                    "[Options]\r\nFirstRun=0\r\n");
}

// The order of the members matters. The dialogs are replaced before the window is built, so
// anything it reports at start is recorded, and the window is destroyed before the settings object
// it works on.
class MainWindowTest : public ::testing::Test
{
protected:
    explicit MainWindowTest(const QByteArray& extra = {}) : dat(WriteConfig(extra)) {}
    // The window is built with the fixture but shown only here, once the constructors of derived
    // fixtures have run too.
    void SetUp() override { window.show(); }

    kxtest::ScriptedDialogs dialogs;
    TdatViewer dat;
    TFrmMain window{dat, QStringLiteral(KX_BIN_DIR "/vKX7300")};
};

TEST_F(MainWindowTest, StartsDisconnectedOnTheDisplayPage)
{
    EXPECT_EQ(window.windowTitle(), "KX7300 Viewer");
    EXPECT_EQ(window.width(), 800);
    EXPECT_EQ(window.Pages().CurrentPage(), pgDisplay);
    EXPECT_TRUE(window.Pages().PageVisible(pgDisplay));
    EXPECT_TRUE(window.Pages().PageVisible(pgLog));
    EXPECT_FALSE(window.Pages().PageVisible(pgSettings));
    EXPECT_FALSE(window.Pages().PageVisible(pgCalibration));
    EXPECT_FALSE(window.Pages().PageVisible(pgTest));
    EXPECT_EQ(window.Link().LinkMode(), lmIdle);
    EXPECT_EQ(window.Link().UnitAddress(), 99);
    EXPECT_FALSE(window.Settings().InStep());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // Before any display data every segment shows lit.
    TPexMimicDisp& mimic = window.DisplayMimic();
    // Without this the loop below would pass on an empty segment map, having checked nothing.
    ASSERT_GT(mimic.LCD.SegmentMap().CodeCount(), 0);
    for (int s = 0; s < mimic.LCD.SegmentMap().CodeCount(); ++s)
        EXPECT_TRUE(mimic.LCD.SegmentLit(s)) << s;
    EXPECT_TRUE(mimic.Buttons.Loaded());
    // The calibration page is still hidden at this point, and its button pictures have not been
    // loaded.
    EXPECT_FALSE(window.CalibrationMimic().Buttons.Loaded());
}

TEST_F(MainWindowTest, MenusCaptionsAndShortCuts)
{
    TMainMenus& m = window.Menus();
    struct Case {
        QAction* action;
        const char* text;
        QKeySequence keys;
    };
    // An empty key sequence means that the action must have no short cut at all. The captions are
    // compared exactly, including the space at the end of the one for reading settings.
    const Case cases[] = {
        {m.Open1, "&Open", QKeySequence(Qt::Key_F3)},
        {m.Save1, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {m.Exit1, "&Exit", QKeySequence(Qt::ALT | Qt::Key_X)},
        {m.Connect2, "&Connect", {}},
        {m.ReadSettings1, "&Read Settings ", {}},
        {m.WriteSettings1, "&Write Settings", {}},
        {m.DeviceFinder1, "&Device Finder...", {}},
        {m.PrintSettings1, "&Print Settings", {}},
        {m.MnuOptions, "Options...", {}},
        {m.About1, "&About", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->text(), c.text);
        EXPECT_EQ(c.action->shortcut(), c.keys) << c.text;
    }
    EXPECT_EQ(m.Open1->toolTip(), "Load settings from file");
    EXPECT_EQ(m.Save1->toolTip(), "Save Settings to File");
    EXPECT_EQ(m.ReadSettings1->toolTip(), "Read Settings from Instrument");
    EXPECT_EQ(m.WriteSettings1->toolTip(), "Write Settings to Instrument");
    // Reading and writing need an instrument, so both actions start disabled.
    EXPECT_FALSE(m.ReadSettings1->isEnabled());
    EXPECT_FALSE(m.WriteSettings1->isEnabled());
    EXPECT_TRUE(m.Point1->isChecked());
    // The tool buttons are found by object name, so renaming one of them breaks this check.
    for (const char* name :
         {"TbOpen", "TbSave", "TbDeviceFinder", "TbConnect", "TbReadSettings", "TbWriteSettings"})
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
}

// Covers the three outcomes of the rule that the mimic is 65/140 as high as the page is wide,
// rounded down: a page 600 wide needs 600 * 65 / 140 = 278 rows. A window that is too narrow stops
// at 400, one that is too low grows, and one that is too high keeps its height and gives the spare
// rows to the fill panel.
TEST_F(MainWindowTest, ResizeKeepsTheDisplayPageAtTheMimicsProportions)
{
    QWidget* page = window.Pages().tsDisplay;
    QWidget* fill = window.Pages().tsDisplay->pnlDispFill;
    // Both sizes are read afresh at each call, because the page changes with every resize below.
    const auto pageHeight = [&] { return page->parentWidget()->contentsRect().height(); };
    const auto pageWidth = [&] { return page->parentWidget()->contentsRect().width(); };

    window.resize(300, 600);
    kxtest::spin(100);
    EXPECT_EQ(window.width(), 400);

    window.resize(1200, 300);
    kxtest::spin(100);
    EXPECT_GE(pageHeight(), pageWidth() * 65 / 140);
    // With no rows to spare the fill panel vanishes and the mimic takes the whole page.
    EXPECT_EQ(fill->height(), 0);
    EXPECT_EQ(window.DisplayMimic().height(), pageHeight());

    window.resize(600, 900);
    kxtest::spin(100);
    EXPECT_EQ(window.height(), 900);
    // For a page 600 wide and 800 high the mimic takes 278 rows and the fill panel the other 522.
    EXPECT_EQ(fill->height(), pageHeight() - pageWidth() * 65 / 140);
    EXPECT_EQ(window.DisplayMimic().height(), pageWidth() * 65 / 140);
}

// The window may grow only as far as the screen's available area: what the rule would add
// beyond it makes the window narrower instead, so the status bar stays in sight and the
// Display page keeps its proportions.
std::string RectText(const QRect& r)
{
    // A rectangle at 10,20 that is 800 wide and 600 high reads 10,20 800x600 in the failure
    // messages.
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

TEST_F(MainWindowTest, ResizeRuleKeepsTheWindowInsideTheScreen)
{
    QWidget* page = window.Pages().tsDisplay->parentWidget();
    const QRect area = window.screen()->availableGeometry();
    // The frame is measured, so the title bar counts as part of the window. QRect::bottom() is the
    // last row inside the rectangle, which is why equal values still mean inside. Only the
    // vertical edges are checked.
    const auto inside = [&] {
        const QRect frame = window.frameGeometry();
        return frame.top() >= area.top() && frame.bottom() <= area.bottom();
    };
    // The page may be higher than the mimic needs, since the fill panel takes the rest, but it may
    // not be lower.
    const auto inProportion = [&] {
        return page->contentsRect().height() >= page->contentsRect().width() * 65 / 140;
    };

    // Wider than the screen is high enough for: the window takes the full height and narrows.
    const int wide = area.height() * 2;
    // With 1000 rows available, wide is 2000 and the page would need 2000 * 65 / 140 = 928 of
    // them, before the menus and the status bar are counted. The window starts a quarter of the
    // way down, so only 750 rows lie below its top.
    window.move(area.left(), area.top() + area.height() / 4);
    window.resize(wide, 200);
    kxtest::spin(200);
    EXPECT_TRUE(inside()) << RectText(window.frameGeometry()) << " in " << RectText(area);
    // Growing in height alone cannot satisfy the rule here, so part of the width has to be given
    // up.
    EXPECT_LT(window.width(), wide);
    EXPECT_TRUE(inProportion());

    // Room above: a window at the screen's bottom edge grows by moving up, not past the edge.
    window.resize(600, 200);
    kxtest::spin(200);
    // Puts the last row of the frame exactly on the last available row: with a bottom of 999 and a
    // frame 400 high the top becomes 600, and the frame covers rows 600 to 999.
    window.move(area.left(), area.bottom() + 1 - window.frameGeometry().height());
    kxtest::spin(50);
    // Only the width changes. A page 800 wide needs 371 rows where one 600 wide needed 278, and
    // the difference has to be found above the window. As there is room there, the full width of
    // 800 must survive.
    window.resize(800, window.height());
    kxtest::spin(200);
    EXPECT_EQ(window.width(), 800);
    EXPECT_TRUE(inside()) << RectText(window.frameGeometry()) << " in " << RectText(area);
    EXPECT_TRUE(inProportion());
}

// On the Log page a focused button takes Space (Start and Stop from the keyboard, the button
// not left half-pressed); the chart's own keys still reach the chart from anywhere.
TEST_F(MainWindowTest, LogPageButtonsTakeSpaceAndTheChartKeepsItsKeys)
{
    window.Pages().ShowPage(pgLog);
    window.activateWindow();
    // A widget has the focus only while its window is the active one, so the focus checks below
    // would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TLogPage& log = window.LogPage();
    log.BtnStart->setEnabled(true); // without a line Start only says so
    log.BtnStart->setFocus();
    ASSERT_TRUE(log.BtnStart->hasFocus());

    QTest::keyClick(log.BtnStart, Qt::Key_A);
    EXPECT_TRUE(log.BtnStart->hasFocus()) << "another key leaves the focus where it is";
    QTest::keyClick(log.BtnStart, Qt::Key_Space);
    // The message proves that Space really clicked Start, as there is no connection to log from.
    EXPECT_EQ(dialogs.texts(), QStringList{"Instrument Not Connected"});
    EXPECT_FALSE(log.BtnStart->isDown());

    // The focus is put back on the button, so that the next key is again sent to a widget other
    // than the chart.
    log.BtnStart->setFocus();
    const double span = log.Model().TimeAxis.Span();
    // The key goes to the button, yet the chart must act on it: it takes the focus and its time
    // axis covers a longer span than the one noted before.
    QTest::keyClick(log.BtnStart, Qt::Key_PageDown);
    EXPECT_TRUE(log.Chart->hasFocus());
    EXPECT_GT(log.Model().TimeAxis.Span(), span) << "zoomed out";
}

TEST_F(MainWindowTest, StatusTextNamesTheUnitOnceSettingsHaveBeenRead)
{
    window.UpdateStatusText();
    EXPECT_TRUE(window.StatusBar().PanelText(2).isEmpty());
    // The fields are filled in by hand in place of a read from an instrument. The panel was empty
    // until then.
    TdataM90& s = window.Settings().Working;
    s.NetworkAddress = 5;
    s.UnitSerial = "1234567";
    s.UnitVersion = "R60u";
    s.UnitName = "KX7300";
    window.UpdateStatusText();
    // The comma and the space at the end belong to the text and are compared too.
    EXPECT_EQ(window.StatusBar().PanelText(2), "Unit 5, SN: 1234567, Version R60u, ID: KX7300, ");
}

TEST_F(MainWindowTest, CalibrationPageAsksToSendSettingsNotInStep)
{
    int writes = 0;
    // The handler only counts and does not mark the settings as in step. That is why the second
    // pass of the loop is asked the same question again.
    window.OnWriteSettings = [&] { ++writes; };
    // A serial number together with settings that are not in step stands for a unit whose settings
    // were read and then changed.
    window.Settings().Working.UnitSerial = "1234567";
    window.UpdateStatusText();
    window.Pages().SetPageVisible(pgCalibration, true);
    // No comes first, so the running count can be checked as it stands: it is still 0 after the
    // first pass and 1 after the second.
    for (bool yes : {false, true}) {
        dialogs.clear();
        dialogs.answers = {yes};
        // The calibration page has to be left before it can be entered again, since the question
        // comes from turning to it.
        window.Pages().ShowPage(pgDisplay);
        window.Pages().ShowPage(pgCalibration);
        EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Question),
                  QStringList({"Current Settings not sent to instrument.  Send now?"}));
        // The link goes into calibration mode whichever answer is given.
        EXPECT_EQ(window.Link().LinkMode(), lmCalibration);
        EXPECT_EQ(writes, yes ? 1 : 0);
    }
    // In step: no question.
    dialogs.clear();
    window.Pages().ShowPage(pgDisplay);
    window.Settings().SetInStep(true);
    window.Pages().ShowPage(pgCalibration);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(MainWindowTest, TurningAwayFindsRecordsThatDifferAndLogPageSwitchesTheMenu)
{
    // The flag is set by hand; nothing has been sent. Turning to another page compares the
    // records, and since they are equal the flag must survive.
    window.Settings().SetInStep(true);
    window.Pages().ShowPage(pgLog);
    EXPECT_TRUE(window.Settings().InStep()) << "equal records stay in step";
    EXPECT_EQ(window.Link().LinkMode(), lmLog);
    EXPECT_EQ(window.Menus().PrintSettings1->text(), "&Print Log");

    // Only the working record is changed, so the two now differ. The flag is looked at after the
    // page change, because turning away is what finds the difference.
    window.Settings().Working.FullScale1 += 10;
    window.Pages().ShowPage(pgDisplay);
    EXPECT_FALSE(window.Settings().InStep());
    EXPECT_EQ(window.Link().LinkMode(), lmDisplay);
    EXPECT_EQ(window.Menus().PrintSettings1->text(), "&Print Settings");
}

// A queue set to reject jobs: Qt would end the document with success and the page be lost.
class RejectingQueue final : public kx::PrintSystem
{
public:
    // The object puts itself in place of the current print system and remembers that one, and the
    // destructor puts it back. Several of them must therefore be destroyed in the reverse of the
    // order they were made in.
    RejectingQueue() : FBefore(kx::setPrintSystem(this)) {}
    ~RejectingQueue() override { kx::setPrintSystem(FBefore); }
    // Any text returned counts as a refusal. The error box puts "Printing failed: " before it and
    // a full stop after it.
    QString QueueRefusal(const QPrinter&) override
    {
        return QStringLiteral("the printer Office is not accepting jobs");
    }
    // No failure is reported for the job itself, so the error that the test sees can come only
    // from the refusal.
    QString JobFailure(const QPrinter&) override { return {}; }

private:
    kx::PrintSystem* FBefore;
};

TEST_F(MainWindowTest, PrintingToAQueueThatRejectsJobsShowsTheErrorOnEitherPage)
{
    RejectingQueue queue;
    // The same menu action prints the settings on one page and the log on the other, so both ways
    // of printing are made to meet the refusal.
    for (const TMainPage page : {pgDisplay, pgLog}) {
        dialogs.clear();
        window.Pages().ShowPage(page);
        window.Menus().PrintSettings1->trigger();
        EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error),
                  QStringList{"Printing failed: the printer Office is not accepting jobs."})
            << window.Menus().PrintSettings1->text().toStdString();
    }
}

TEST_F(MainWindowTest, DecimalPointMenuStoresTheSeparator)
{
    window.Menus().Comma1->trigger();
    // The choice is read from the fixture's own settings object, so the menu must have stored it
    // there and not only moved the check mark.
    EXPECT_EQ(dat.DecimalPointChar(), ',');
    EXPECT_TRUE(window.Menus().Comma1->isChecked());
    EXPECT_FALSE(window.Menus().Point1->isChecked());
    window.Menus().Point1->trigger();
    EXPECT_EQ(dat.DecimalPointChar(), '.');
}

// Closes the next modal dialog of type D that opens, and says whether one did.
template <class D> struct ModalCloser {
    bool seen = false;
    QTimer timer;
    // Has to be made before the call that opens the dialog, because that call does not return
    // until the dialog is closed. The timer keeps firing inside the dialog's event loop and
    // rejects what it finds there.
    explicit ModalCloser(QObject* context)
    {
        QObject::connect(&timer, &QTimer::timeout, context, [this] {
            // With no modal widget, or with one of another type, the cast gives null and nothing
            // is closed, so an unexpected dialog is not dismissed by mistake.
            if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
                seen = true;
                d->reject();
            }
        });
        timer.start(20);
    }
};

TEST_F(MainWindowTest, CancelledConnectionDialogKeepsTheNullTransport)
{
    // The pointer is noted before the dialog opens, so that a cancel which swapped the transport
    // for an equal new one would still be noticed.
    TIOIface* before = window.Link().Transport();
    ModalCloser<TFrmComDialog> closer(&window);
    window.Menus().Connect2->trigger();
    EXPECT_TRUE(closer.seen);
    EXPECT_EQ(window.Link().Transport(), before);
    EXPECT_FALSE(window.Pages().PageVisible(pgTest));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(MainWindowTest, PageTurnedToDuringTheEnquiryStartsNoSecondTransaction)
{
    // The list is shared, because the transport itself is handed over to the link and the test
    // still needs to read what was sent.
    auto wire = std::make_shared<QList<QByteArray>>();
    window.Link().InstallTransport(std::make_unique<kxtest::RecordingTransport>(wire));
    window.Link().SetResponseTimeout(30);
    window.Pages().SetPageVisible(pgTest, true);
    window.Pages().ShowPage(pgTest);
    // Set before the page change below, which blocks while it waits for a reply. The timer fires
    // during that wait and turns the pages twice more, as an impatient user might.
    QTimer::singleShot(50, &window, [this] {
        window.Pages().ShowPage(pgTest);
        window.Pages().ShowPage(pgDisplay);
    });
    window.Pages().ShowPage(pgDisplay); // waits for the enquiry's reply until the time-out
    // Each command may appear only once: a second one would mean that the nested page changes had
    // started another transaction on a line already in use.
    EXPECT_EQ(wire->count("S98;STP;"), 1);
    EXPECT_EQ(wire->count("S99;ENU?;"), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{"Instrument Not Responding"});
}

// The first connection comes up while the connection dialog for a second one is open; the
// second one then fails. The window must not stay connected on the freed first line.
TEST(MainWindowReconnect, ALineReplacedWhileConnectedLeavesTheConnectedState)
{
    kxtest::ScriptedDialogs dialogs;
    QTcpServer indicator;
    ASSERT_TRUE(indicator.listen(QHostAddress::LocalHost));
    // Listening and then closing yields a port number that was free a moment ago and that nothing
    // listens on now, so a connection to it is refused.
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    const quint16 refusedPort = gone.serverPort();
    gone.close();

    TdatViewer dat(WriteConfig("[Connection]\r\nTcpTimeout=5\r\n"));
    TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    window.show();
    TComSettings values = TComSettings::Defaults();
    values.Tcp = true;
    values.TcpHostname = "127.0.0.1";
    values.TcpPort = indicator.serverPort();
    window.ConnectWith(values);
    // The window is not connected yet when ConnectWith returns. This matters because the
    // connection has to come up later, while the dialog is open.
    ASSERT_FALSE(window.Link().Connected()) << "a TCP connection is made in the background";

    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &window, [&] {
        auto* d = qobject_cast<TFrmComDialog*>(QApplication::activeModalWidget());
        // The Test page becomes visible once the first connection is up, so the dialog stays open
        // until then. Accepting it earlier would replace a line that was not connected yet.
        if (d && window.Pages().PageVisible(pgTest)) {
            // Only the port is changed. The dialog is accepted with the port that refuses, which
            // makes the second connection fail.
            d->EdtTcpPort->setText(QString::number(refusedPort));
            d->accept();
        }
    });
    closer.start(20);
    window.Menus().Connect2->trigger();
    closer.stop();

    // Checked straight after the dialog closes and before the failure of the second line is waited
    // for: replacing the line must by itself end the connected state.
    EXPECT_FALSE(window.Pages().PageVisible(pgTest));
    EXPECT_EQ(window.Menus().Connect2->text(), "&Connect");
    EXPECT_FALSE(window.Menus().ReadSettings1->isEnabled());
    // The refusal arrives in the background, so the error is waited for. There must be just one,
    // and the page must still be hidden after it.
    EXPECT_TRUE(
        kxtest::waitUntil([&] { return dialogs.texts(kxtest::ScriptedDialogs::Shown::Error).size() == 1; }));
    EXPECT_FALSE(window.Pages().PageVisible(pgTest));
}

TEST_F(MainWindowTest, AboutBoxAndManualOpenFromTheHelpMenu)
{
    ModalCloser<TfrmAbout> closer(&window);
    window.Menus().About1->trigger();
    EXPECT_TRUE(closer.seen);
    window.Menus().Contents1->trigger();
    // The help window is found below the main window, which also means that it goes when the main
    // window goes.
    auto* help = window.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    window.Menus().Index1->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST(MainWindowErrors, ErrorHandlerShowsTheMessageWithItsFullStop)
{
    kxtest::ScriptedDialogs dialogs;
    // Guarded has to catch the exception, or the test would end here. A full stop is added to a
    // message that lacks closing punctuation, while the one ending in an exclamation mark stays as
    // it is. A call that throws nothing shows nothing.
    TFrmMain::Guarded([] { throw kx::ViewerError("Invalid calibration file"); });
    TFrmMain::Guarded([] { throw kx::ViewerError("Check the cable!"); });
    TFrmMain::Guarded([] {});
    EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error),
              QStringList({"Invalid calibration file.", "Check the cable!"}));
}

TEST(MainWindowFirstRun, OptionsDialogOpensAtTheFirstShowAndTheTimeoutFollowsIt)
{
    kxtest::ScriptedDialogs dialogs;
    TdatViewer dat(WriteIni("[Connection]\r\nSerTimeout=35\r\n[Options]\r\nFirstRun=1\r\n"));
    TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    // Made before show(), since the dialog opens as a result of the window being shown.
    ModalCloser<TfrmOptions> closer(&window);
    window.show();
    ASSERT_TRUE(kxtest::waitUntil([&] { return closer.seen; }, 5000));
    // The closer notes the dialog just before rejecting it, so the window is given time to finish
    // what follows the dialog.
    kxtest::spin(50);
    // Cancelling the dialog is enough to end the first run, so it will not open again at the next
    // start.
    EXPECT_FALSE(dat.FirstRun());
    // The value comes from SerTimeout in the file written above.
    EXPECT_EQ(window.Link().ResponseTimeout(), 35);
}

class TrafficLogTest : public MainWindowTest
{
protected:
    TrafficLogTest()
        : MainWindowTest("CommsLoggingEnabled=1\r\nCommsLoggingFile=" + LogName().toLocal8Bit() + "\r\n")
    {
    }
    // Has to be static, because it is called for the base class's argument before the fixture
    // exists. The name is made once, so the configuration and the test use the same file.
    static QString LogName()
    {
        static const QString name = kxtest::tempDir() + "/traffic.log";
        return name;
    }
};

TEST_F(TrafficLogTest, StartsWithTheWindowAndStopsWithIt)
{
    // The log is read while the window is still open, so the start line must have reached the file
    // by then and not only when logging ends.
    QFile log(LogName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("CommsLoggingInit: Logging started\r\n"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST(TrafficLogEnd, StoppedWhenTheWindowGoes)
{
    kxtest::ScriptedDialogs dialogs;
    const QString logName = kxtest::tempDir() + "/end.log";
    const QString name =
        WriteConfig("CommsLoggingEnabled=1\r\nCommsLoggingFile=" + logName.toLocal8Bit() + "\r\n");
    {
        // The inner block ends the life of both objects before the log is read. The window goes
        // first and the settings object after it. The window is never shown, so the stop line
        // depends on its destruction alone.
        TdatViewer dat(name);
        TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    }
    QFile log(logName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The stop line must be the last thing in the file, with its line break, so nothing may be
    // logged after it.
    EXPECT_TRUE(log.readAll().endsWith(": CommsLoggingDestroy: Logging stopped\r\n"));
}

} // namespace

namespace
{

// Notes the window's show event, which comes after the resizes that showing it brings.
struct ShowSeen : QObject {
    bool seen = false;
    // The filter must be installed before show() is called, or the event it waits for would be
    // missed.
    explicit ShowSeen(QWidget& window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::Show;
        // Returning false passes the event on, so watching the window does not change how it
        // behaves.
        return false;
    }
};

// The first start without a panel picture configured: its error box runs its own event loop,
// as a real one does. It opens once the window is shown, not from inside the resize that met
// the fault, and the window lives on after it is closed.
TEST(MainWindowStart, PanelPictureErrorOpensAfterTheWindowIsShown)
{
    kxtest::OpenBoxDialogs boxes;
    // No BackgroundImage is given, which is the fault that the error box reports.
    TdatViewer dat(WriteIni("[Options]\r\nFirstRun=0\r\n"));
    TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    ShowSeen shows(window);
    bool shownWhenOpened = false;
    QElapsedTimer open;
    // Asked repeatedly while a box is open. The first call starts the clock and notes whether the
    // window had been shown by then; later calls leave that note alone. The box stays open for
    // more than 300 ms, so its event loop really runs for a while.
    boxes.closeWhen = [&] {
        if (!open.isValid()) {
            open.start();
            shownWhenOpened = shows.seen;
        }
        return open.elapsed() > 300;
    };
    window.show();
    // Both halves are needed: no box is open before the first one appears either, so the count
    // alone would end the wait too soon.
    ASSERT_TRUE(kxtest::waitUntil([&] { return !boxes.texts.isEmpty() && boxes.open == 0; }));
    EXPECT_EQ(boxes.texts, QStringList{"Image format not recognised"});
    EXPECT_TRUE(shownWhenOpened) << "opened while the window was being shown";
    // Another resize meets the same missing picture and must not open a second box.
    window.resize(900, 700);
    kxtest::spin(50);
    EXPECT_EQ(boxes.texts.size(), 1) << "reported once";
}

} // namespace
