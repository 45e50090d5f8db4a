/*
 * Builds the main window and ties the menus, pages, status bar and settings record to the
 * instrument. FormCreate makes the parts in order of need, and user commands then run through
 * Guarded. The instrument's signals drive the connected state, the tick and the wait cursor, while
 * turning a page selects the link mode the instrument works in. FSettings holds the working and
 * the instrument's record, which the status bar and the page changes consult. Resizes go through a
 * timer to FormResize, which keeps the panel's proportions.
 */
#include "FrmMain.h"

#include "CalibrationWiring.h"
#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CommandLink.h"
#include "DeviceFinderMenu.h"
#include "DisplayPage.h"
#include "FailureBoxes.h"
#include "HelpWindow.h"
#include "HistoryWindow.h"
#include "Instrument.h"
#include "LogPage.h"
#include "LogWiring.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "PanelKeys.h"
#include "QtDialogService.h"
#include "RateLimiter.h"
#include "SettingsModel.h"
#include "SettingsPage.h"
#include "SettingsWindow.h"
#include "StatusBar.h"
#include "TerminalPage.h"
#include "TrafficLog.h"
#include "ViewerError.h"
#include "about.h"
#include "comdialog.h"
#include "dmViewer.h"
#include "option.h"
#include "pexMimicDisp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

namespace
{

// Shown on the Display page's LCD while no instrument is connected.
const QByteArray AllSegmentsLit = "FFFFFFFFFFFFFFFFFFFF";

} // namespace

// The traffic log and the instrument are made before FormCreate, which already needs the
// instrument's link for the pages.
TFrmMain::TFrmMain(TdatViewer& dat, const QString& programPath, QWidget* parent)
    : QMainWindow(parent), FDat(dat), FProgramPath(programPath), FTrafficLog(std::make_unique<TTrafficLog>()),
      FInstrument(std::make_unique<TInstrument>())
{
    setObjectName(QStringLiteral("FrmMain"));
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    FormDestroy();
}

// Nothing received or reported by the transport reaches the window while its parts go away.
void TFrmMain::FormDestroy()
{
    FInstrument->Shutdown();
    FInstrument->disconnect(this);
    // The page control may report page changes while its pages are freed.
    PgCMain->disconnect(this);
    // The instrument goes before the traffic log that is attached to its link. From here on Link()
    // must not be called.
    FInstrument.reset();
    FTrafficLog->StopTrafficLog();
    // Boxes can still come up after the window has gone, such as a failed save of the
    // configuration, and must not name it as their parent.
    kx::setDialogParent(nullptr);
}

// The order matters: the pages need the link, the calibration wiring needs the pages and the
// settings page, and SetConnectedState needs the menus, log, status bar and settings.
void TFrmMain::FormCreate()
{
    setWindowTitle(QApplication::applicationName());
    kx::setDialogParent(this);
    FSettings = new TSettingsModel(this);
    // FStatusBar is read when the signal arrives, not here; it is set a few lines further down, so
    // the model must not change before that.
    connect(FSettings, &TSettingsModel::Changed, this, [this] { FStatusBar->update(); });
    FMenus = new TMainMenus(this);
    PgCMain = new TMainPages(Link(), this);
    setCentralWidget(PgCMain);
    FLog = new TLogWiring(*this, [this] { return FDat.DecimalPointChar(); });
    FStatusBar = new TStatusBar(this);
    FStatusBar->SettingsInStep = [this] { return FSettings->InStep(); };
    setStatusBar(FStatusBar);
    FSettingsPage = new TSettingsPage(*PgCMain, *FSettings, this);
    connect(FSettingsPage, &TSettingsPage::StatusTextNeeded, this, &TFrmMain::UpdateStatusText);
    connect(&Link(), &TCommandLink::StatusText, FStatusBar, &TStatusBar::SetPanelText);
    connect(&Link(), &TCommandLink::TerminalLine, PgCMain->tsTest, &TTerminalPage::ShowTerminalLine);
    kx::ShowLinkFailures(*FInstrument, this);
    CreateMimics();
    FCalibration = new TCalibrationWiring(*this, FDat);
    ConnectActions();
    // F1 and the Help key open the manual at the page of the window or page in use.
    new THelpKey([this]() -> HelpWindow& { return Help(); }, this);
    FSettingsWindow = new TSettingsWindow(*this);
    new THistoryWindow(*this);
    FSettingsPage->Serve(*FSettingsWindow);
    FLog->TakeFileCommands(*FSettingsWindow);
    // Called directly, since ConnectedChanged is connected only below and reports changes, not the
    // starting state.
    SetConnectedState(false);
    ApplyDecimalPoint(FDat.DecimalPointChar());
    FTrafficLog->Attach(Link());
    if (FDat.CommsLoggingEnabled())
        FTrafficLog->StartTrafficLog(QString::fromLatin1(FDat.CommsLoggingFile()));
    connect(FInstrument.get(), &TInstrument::ConnectedChanged, this, &TFrmMain::SetConnectedState);
    connect(FInstrument.get(), &TInstrument::Ticked, this, &TFrmMain::Timer1Timer);
    connect(FInstrument.get(), &TInstrument::Busy, this, [](bool busy) {
        // The hourglass for as long as the enquiry waits, also when it ends by an error.
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });

    // The page sizes are known only once the layouts have handled the resize.
    FResizeTimer = new QTimer(this);
    // A single shot of 0 ms runs once the pending events are handled, and a burst of resizes ends
    // in one pass. The timer must exist before the first resizeEvent, which starts it without a
    // check.
    FResizeTimer->setSingleShot(true);
    FResizeTimer->setInterval(0);
    connect(FResizeTimer, &QTimer::timeout, this, &TFrmMain::FormResize);
    setMinimumWidth(MinimumWidth);
    resize(800, 600);
    // Centres the window: on an area of 1920 x 1040 at the origin, a window of 800 x 600 goes to
    // 560, 220.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrmMain::CreateMimics()
{
    ConfigureMimic(DisplayMimic(), true);
    ConfigureMimic(CalibrationMimic(), false);
    ShowDisplayDataOn(lmDisplay, DisplayMimic());
    ShowDisplayDataOn(lmCalibration, CalibrationMimic());
}

// Display replies of the mode light the mimic's LCD. They come up to a hundred times a
// second, mostly unchanged; the LCD is repainted when they change, at a rate the eye can follow.
void TFrmMain::ShowDisplayDataOn(TLinkMode mode, TPexMimicDisp& mimic)
{
    auto* repaint = new kx::RateLimiter(
        LcdRepaintIntervalMs, [&mimic] { mimic.UpdateLCD(); }, this);
    // The mimic is the receiver, so the connection ends with it and the captured reference cannot
    // outlive it.
    connect(&Link(), &TCommandLink::DisplayData, &mimic,
            [&mimic, repaint, mode](TLinkMode of, const QByteArray& data) {
                // Both mimics listen to the same signal; the mode keeps calibration replies off
                // the Display page and the other way round.
                if (of == mode && mimic.LCD.SetDisplayData(data))
                    repaint->Request();
            });
}

void TFrmMain::ConfigureMimic(TPexMimicDisp& mimic, bool withKeys)
{
    mimic.LCDLeft = 100;
    mimic.LCDTop = 90;
    mimic.LCDWidth = 650;
    mimic.LCDHeight = 360;
    mimic.LCD.SetOnColour(QColor(208, 255, 0));
    mimic.BackgroundFile = FDat.BackgroundImageFile(QFileInfo(FProgramPath).absolutePath());
    mimic.LCDMapFile = ProgramFile(QStringLiteral("lcd.PB2"));
    // Without a key map and a press handler, the Calibration page's mimic only shows.
    if (withKeys) {
        mimic.ButtonMapFile = ProgramFile(QStringLiteral("key.PB2"));
        mimic.Buttons.OnButtonPressed = [this](TPexLCDButtons* sender, int button, int held) {
            Guarded([&] { PanelButtonPressed(sender, button, held); });
        };
    }
}

// The program's path with its extension replaced: vKX7300.exe and vKX7300 give vKX7300lcd.PB2.
QString TFrmMain::ProgramFile(const QString& suffix) const
{
    // Only the last extension is dropped: "/opt/kx/viewer.2.exe" with "lcd.PB2" gives
    // "/opt/kx/viewer.2lcd.PB2".
    const QFileInfo program(FProgramPath);
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + suffix;
}

void TFrmMain::ConnectActions()
{
    OnAction(FMenus->Connect2, &TFrmMain::Connect2Click);
    OnAction(FMenus->Exit1, &TFrmMain::Exit1Click);
    OnAction(FMenus->ReadSettings1, &TFrmMain::ReadSettings1Click);
    OnAction(FMenus->WriteSettings1, &TFrmMain::WriteSettings1Click);
    OnAction(FMenus->Index1, &TFrmMain::Index1Click);
    OnAction(FMenus->Contents1, &TFrmMain::Contents1Click);
    OnAction(FMenus->About1, &TFrmMain::About1Click);
    OnAction(FMenus->MnuOptions, &TFrmMain::MnuOptionsClick);
    OnAction(FMenus->Point1, &TFrmMain::PointClick);
    OnAction(FMenus->Comma1, &TFrmMain::CommaClick);
    auto* finder = new TDeviceFinderMenu(
        FDat, [this] { return FInstrument->Connected(); }, [this] { ConnectOrDisconnect(); }, this);
    connect(FMenus->DeviceFinder1, &QAction::triggered, finder,
            [finder] { Guarded([finder] { finder->MnuDeviceFinderClick(); }); });
    // Connected before FormCreate hides the pages of an unconnected instrument, so a page change
    // caused by that is handled like one made by the user.
    connect(PgCMain, &QTabWidget::currentChanged, this,
            [this](int index) { Guarded([&] { PgCMainChange(index); }); });
}

// Connects a menu action to a member function by way of Guarded, so that no handler needs its own
// error handling.
void TFrmMain::OnAction(QAction* action, void (TFrmMain::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
}

void TFrmMain::Guarded(const std::function<void()>& action)
{
    kx::reportErrors(action);
}

// Valid only while FInstrument exists, that is until FormDestroy frees it.
TCommandLink& TFrmMain::Link()
{
    return FInstrument->Link();
}

TLogPage& TFrmMain::LogPage()
{
    return *FLog->Page;
}

TPexMimicDisp& TFrmMain::DisplayMimic()
{
    return *PgCMain->tsDisplay->Mimic;
}

TPexMimicDisp& TFrmMain::CalibrationMimic()
{
    return *PgCMain->CalMimic;
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window also gets show events when it reappears after being hidden; the first-run step
    // belongs to the first one only.
    if (FShown)
        return;
    FShown = true;
    // After the first paint, so the options dialog opens over a drawn window.
    QTimer::singleShot(0, this, [this] { Guarded([this] { FormShow(); }); });
}

void TFrmMain::FormShow()
{
    if (FDat.FirstRun())
        ShowOptions();
}

void TFrmMain::ShowOptions()
{
    TfrmOptions options(FDat, this);
    options.exec();
    // Taken whatever way the dialog was closed, as the configuration may have changed meanwhile.
    TakeResponseTimeout();
}

// The one place the instrument's time-out comes from: the configured connection's.
void TFrmMain::TakeResponseTimeout()
{
    FInstrument->SetResponseTimeout(FDat.ResponseTimeout());
}

void TFrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FResizeTimer->start();
}

// Keeps the Display page at 140:65, so the panel picture is never squashed. Growing the
// window brings another resize, whose pass then finds the page high enough.
void TFrmMain::FormResize()
{
    if (width() < MinimumWidth)
        resize(MinimumWidth, height());
    // The size is taken from the pages' container, because a page that is not in front may still
    // have an old size.
    const QWidget* stack = PgCMain->tsDisplay->parentWidget();
    const QSize page = stack ? stack->contentsRect().size() : PgCMain->tsDisplay->size();
    // Multiplied before dividing, to lose less in whole numbers. A page 700 wide needs 325: at 400
    // high the filler gets 75, at 300 high the window has to grow by 25.
    const int needed = page.width() * PanelRatioHeight / PanelRatioWidth;
    if (page.height() < needed) {
        PgCMain->tsDisplay->SetFillHeight(0);
        GrowWithinScreen(needed - page.height(), page);
    } else {
        PgCMain->tsDisplay->SetFillHeight(page.height() - needed);
    }
}

// Makes the window taller by extra pixels without leaving the screen's available area: the
// window moves up as far as needed, and when the area is not high enough the window takes its
// full height and becomes narrower instead, so that the status bar stays in sight and the
// Display page still gets its proportions. A maximised window is left to the window manager.
void TFrmMain::GrowWithinScreen(int extra, const QSize& page)
{
    const QScreen* display = screen();
    // Without a known screen there is no area to keep to, so the window simply grows.
    if (!display || isMaximized() || isFullScreen()) {
        if (!isMaximized() && !isFullScreen())
            resize(width(), height() + extra);
        return;
    }
    const QRect area = display->availableGeometry();
    const QRect frame = frameGeometry();
    const int decoration = frame.height() - height(); // title bar and borders
    // How much taller the window can get with its title bar inside the area: an area of 1040, a
    // decoration of 40 and a height of 900 leave 100.
    const int room = std::max(0, area.height() - decoration - height());
    if (extra <= room) {
        // With the frame's bottom at 989, 80 extra and the area ending at 1039, the window moves
        // up by 30. As extra fits in room, this never lifts the top above the area.
        const int overhang = frame.bottom() + extra - area.bottom();
        if (overhang > 0)
            move(frame.left(), frame.top() - overhang);
        resize(width(), height() + extra);
        return;
    }
    // Too little room, so the width gives way. A page of 800 x 300 needs 371; with 35 of room it
    // becomes 335 high, which suits a width of 721, so the window loses 79. The next pass needs
    // 334 and finds 335. MinimumWidth stops the narrowing, and once neither size changes no
    // further resize follows.
    const int pageHeight = page.height() + room;
    const int fitting = pageHeight * PanelRatioWidth / PanelRatioHeight;
    const int narrower = std::max(MinimumWidth, width() - std::max(0, page.width() - fitting));
    move(frame.left(), area.top());
    resize(narrower, height() + room);
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // The link is shut down while the window is still whole; FormDestroy calls Shutdown again
    // later.
    FInstrument->Shutdown();
    event->accept();
    // Ends the run even if another window, such as the manual, is still open.
    QApplication::quit();
}

void TFrmMain::Exit1Click()
{
    QApplication::quit();
}

void TFrmMain::Connect2Click()
{
    ConnectOrDisconnect();
}

void TFrmMain::ReadSettings1Click()
{
    if (OnReadSettings)
        OnReadSettings();
}

void TFrmMain::WriteSettings1Click()
{
    if (OnWriteSettings)
        OnWriteSettings();
}

void TFrmMain::ConnectOrDisconnect()
{
    if (FInstrument->Connected()) {
        // The log page is stopped while the connection it works over is still there.
        FLog->Page->StopBeforeDisconnect();
        FInstrument->Disconnect();
        UpdateStatusText();
        return;
    }
    // While a connection is being made, a further click does nothing.
    if (FInstrument->Connecting())
        return;
    // A copy for the connection set-up to work on. It reaches the link only when a transport comes
    // back, so a cancelled set-up leaves the address in use alone.
    int unitAddress = Link().UnitAddress();
    std::unique_ptr<TIOIface> transport = ConfigureTransport(FDat, unitAddress, this);
    if (!transport)
        return;
    Link().SetUnitAddress(unitAddress);
    // Set before connecting, since the set-up may have changed the kind of connection or its
    // time-out.
    TakeResponseTimeout();
    FInstrument->ConnectTransport(std::move(transport));
    UpdateStatusText();
}

void TFrmMain::ConnectWith(const TComSettings& values)
{
    if (FInstrument->Connected() || FInstrument->Connecting())
        return;
    // Stored before TakeResponseTimeout, which reads the configuration and not the values passed
    // in. No dialog is shown on this way in.
    StoreComSettings(values, FDat);
    TakeResponseTimeout();
    FInstrument->Connect(values);
    UpdateStatusText();
}

// The user-interface half of the connected state; the instrument has run the settle wait.
void TFrmMain::SetConnectedState(bool connected)
{
    PgCMain->SetPageVisible(pgTest, connected);
    // The Settings and Calibration pages are hidden on connecting as well as on disconnecting; a
    // new connection does not bring them back by itself.
    PgCMain->SetPageVisible(pgSettings, false);
    PgCMain->SetPageVisible(pgCalibration, false);
    FMenus->ShowConnected(connected);
    FLog->Page->ConnectedChanged(connected);
    if (connected) {
        // Other pages choose their own link mode when they are turned to.
        if (PgCMain->CurrentPage() == pgDisplay)
            FInstrument->SetLinkMode(lmDisplay);
    } else {
        DisplayMimic().LCD.SetDisplayData(AllSegmentsLit);
    }
    // An empty serial number marks the unit as unknown, so UpdateStatusText, called next, leaves
    // out the details of the previous one.
    FSettings->Working.UnitSerial.clear();
    UpdateStatusText();
}

void TFrmMain::UpdateStatusText()
{
    QByteArray text;
    if (FInstrument->Connected())
        text = "Port: " + Link().Transport()->Description().toLatin1();
    const TdataM90& s = FSettings->Working;
    // With a known unit the details go in front of the port, as in "Unit 3, SN: 1234, Version 1.0,
    // ID: Scale, Port: COM1". With neither a connection nor a serial number the panel is empty,
    // which PgCMainChange uses as a test.
    if (!s.UnitSerial.isEmpty()) {
        text = "Unit " + QByteArray::number(s.NetworkAddress) + ", SN: " + s.UnitSerial + ", Version " +
               s.UnitVersion + ", ID: " + s.UnitName + ", " + text;
    }
    FStatusBar->SetPanelText(2, text);
    FStatusBar->update();
}

void TFrmMain::PgCMainChange(int index)
{
    // The tab index is taken as the page itself, so the tabs and the values of TMainPage must keep
    // the same order.
    const auto page = static_cast<TMainPage>(index);
    // Comes first, so that edits are in the working record before CheckInStep compares it.
    FSettingsPage->PageTurned(page);
    if (page != pgSettings) {
        CheckInStep();
        UpdateStatusText();
    }
    switch (page) {
    case pgDisplay:
        FInstrument->SetLinkMode(lmDisplay);
        FInstrument->StopAndEnquire();
        break;
    case pgCalibration:
        FInstrument->SetLinkMode(lmCalibration);
        // Asked only when the status panel names a port or a unit and the records differ. That is
        // why the panel and the in-step state are refreshed above, before the switch.
        if (!FStatusBar->PanelText(2).isEmpty() && !FSettings->InStep() &&
            kx::dialogs().askYesNo(QStringLiteral("Current Settings not sent to instrument.  Send now?")))
            WriteSettings1Click();
        break;
    case pgTest:
        PgCMain->tsTest->FocusSendEdit();
        FInstrument->SetLinkMode(lmTerminal);
        break;
    case pgLog:
        FInstrument->SetLinkMode(lmLog);
        break;
    // No link mode of its own: the one of the page before stays in force.
    case pgSettings:
        break;
    }
    FLog->PageShown(page == pgLog);
    FMenus->PrintSettings1->setText(page == pgLog ? QStringLiteral("&Print Log")
                                                  : QStringLiteral("&Print Settings"));
}

// The records are compared as the commands that would write them, the way the indicator sees them.
void TFrmMain::CheckInStep()
{
    // This only ever turns the in-step state off; equal records do not turn it on again here.
    if (FSettings->Working.GetCommands() != FSettings->Instrument.GetCommands())
        FSettings->SetInStep(false);
}

// The window's share of the instrument's tick.
void TFrmMain::Timer1Timer()
{
    // Counts ticks up to one second: with a tick of 10 ms it runs from 0 to 99, and the LCD is
    // repainted at 0. Held keys are checked on each tick.
    if (++RepaintTick >= 1000 / TInstrument::TimerInterval)
        RepaintTick = 0;
    DisplayMimic().Buttons.CheckHeld(HeldLimitMs);
    if (RepaintTick == 0)
        DisplayMimic().UpdateLCD();
}

void TFrmMain::PanelButtonPressed(TPexLCDButtons*, int button, int heldMs)
{
    if (!FInstrument->Connected()) {
        kx::dialogs().showInformation(QStringLiteral("Instrument must be connected"));
        return;
    }
    const QByteArray command = TPanelKeys::Command(button, heldMs);
    // No command belongs to this key and holding time, so nothing is sent.
    if (command.isEmpty())
        return;
    FInstrument->SendUserCommand(command);
}

void TFrmMain::ApplyDecimalPoint(char separator)
{
    // Any separator but '.' ticks the comma entry. setChecked does not emit triggered, so
    // PointClick and CommaClick are not run again from here.
    FSettingsPage->ApplyDecimalSeparator(separator);
    (separator == '.' ? FMenus->Point1 : FMenus->Comma1)->setChecked(true);
}

void TFrmMain::PointClick()
{
    // Stored first, because the log and the calibration frame ask the configuration for the
    // separator.
    FDat.SetDecimalPointChar('.');
    ApplyDecimalPoint('.');
}

void TFrmMain::CommaClick()
{
    FDat.SetDecimalPointChar(',');
    ApplyDecimalPoint(',');
}

HelpWindow& TFrmMain::Help()
{
    // Made at the first use and kept for later ones. As a child widget it would be drawn inside
    // the main window; the window flag makes it a window of its own.
    if (!FHelp) {
        FHelp = new HelpWindow(this);
        FHelp->setWindowFlag(Qt::Window);
    }
    return *FHelp;
}

void TFrmMain::Index1Click()
{
    Help().ShowHelpIndex();
}

void TFrmMain::Contents1Click()
{
    Help().ShowHelpContents();
}

void TFrmMain::About1Click()
{
    // One about box is made on demand and reused; the main window owns and frees it.
    if (!FAbout)
        FAbout = new TfrmAbout(this);
    FAbout->exec();
}

void TFrmMain::MnuOptionsClick()
{
    ShowOptions();
}
