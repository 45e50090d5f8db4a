/*
 * Owns the main window's parts and carries events between them. FormCreate builds the link, pages,
 * menus and status bar, then starts the timer whose ticks drive LinkTick and, through it, the poll
 * cycle. Menu actions, page changes, key clicks and transport events pass through Guarded, so
 * their errors end in a message box. Connecting goes through InstallTransport, and the transport's
 * events then reach SetConnectedState, which sets pages, menus, link mode and status text. FLink
 * is shared by nearly all of this, so FormDestroy must cut its callbacks before it is freed.
 */
#include "FrmMain.h"

#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CalibrationWiring.h"
#include "CommandLink.h"
#include "DeviceFinderMenu.h"
#include "DisplayPage.h"
#include "HelpWindow.h"
#include "IOIfaceConfigure.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "PanelKeys.h"
#include "QtDialogService.h"
#include "SettingsModel.h"
#include "SettingsWindow.h"
#include "StatusBar.h"
#include "TerminalPage.h"
#include "TrafficLog.h"
#include "ViewerError.h"
#include "about.h"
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

// Given to the Display page's LCD whenever SetConnectedState enters the disconnected state,
// replacing the last reading.
const QByteArray AllSegmentsLit = "FFFFFFFFFFFFFFFFFFFF";

// The hourglass for as long as the enquiry waits, also when it ends by an error.
struct WaitCursor {
    // Qt stacks override cursors, so each one set needs exactly one restore; tying the pair to an
    // object's lifetime keeps the count right.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TFrmMain::TFrmMain(TdatViewer& dat, const QString& programPath, QWidget* parent)
    : QMainWindow(parent), FDat(dat), FProgramPath(programPath), FTrafficLog(std::make_unique<TTrafficLog>()),
      FLink(std::make_unique<TCommandLink>()), FPollCycle(*FLink)
{
    setObjectName(QStringLiteral("FrmMain"));
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    // Runs in the destructor's body, while the members still exist. The child widgets are deleted
    // later, by the base class, when FLink would already be gone.
    FormDestroy();
}

// Nothing received or reported by the transport reaches the window while its parts go away.
void TFrmMain::FormDestroy()
{
    // The order matters from here: the timer, the page signal and the callbacks are cut first,
    // because their handlers use FLink, which is freed below.
    FLink->Closing = true;
    Timer1->stop();
    // The page control may report page changes while its pages are freed.
    PgCMain->disconnect(this);
    if (TIOIface* transport = FLink->Transport()) {
        transport->OnConnect = nullptr;
        transport->OnDisconnect = nullptr;
    }
    FLink->OnStatusText = nullptr;
    FLink->ShowTerminalLine = nullptr;
    // The sinks hold references to the mimics, so they must be dropped before the pages are
    // deleted.
    FLink->SetDisplaySink(lmDisplay, nullptr);
    FLink->SetDisplaySink(lmCalibration, nullptr);
    // FPollCycle keeps a reference to the link freed here, so nothing may poll after this. The log
    // object still exists while the link goes away.
    FLink.reset();
    FTrafficLog->StopTrafficLog();
    kx::setDialogParent(nullptr);
}

// Each part is created before whatever uses it: the pages need the link, ConnectActions needs
// menus and pages, and SetConnectedState needs settings, menus, pages and status bar.
void TFrmMain::FormCreate()
{
    setWindowTitle(QApplication::applicationName());
    kx::setDialogParent(this);
    FSettings = new TSettingsModel(this);
    connect(FSettings, &TSettingsModel::Changed, this, [this] { FStatusBar->update(); });
    FMenus = new TMainMenus(this);
    PgCMain = new TMainPages(*FLink, this);
    setCentralWidget(PgCMain);
    FStatusBar = new TStatusBar(this);
    FStatusBar->SettingsInStep = [this] { return FSettings->InStep(); };
    setStatusBar(FStatusBar);
    FLink->OnStatusText = [this](int panel, const QByteArray& text) {
        FStatusBar->SetPanelText(panel, text);
    };
    FLink->ShowTerminalLine = [this](const QByteArray& line) { PgCMain->tsTest->ShowTerminalLine(line); };

    // Gives the link a transport object before any connection has been chosen.
    FLink->InstallTransport(std::make_unique<TIOIfaceNull>());
    FLink->Closing = false;
    CreateMimics();
    FCalibration = new TCalibrationWiring(*this, FDat);
    FLink->ResetLink();
    FLink->LinkMode = lmIdle;
    // The page change signal is connected later, in ConnectActions, so this call does not run
    // PgCMainChange and the link mode stays idle.
    PgCMain->ShowPage(pgDisplay);
    FLink->CalibrationBusy = false;
    FLink->UnitAddress = 99;
    RepaintTick = 0;
    ConnectActions();
    FSettingsWindow = new TSettingsWindow(*this);
    SetConnectedState(false);
    ApplyDecimalPoint(FDat.DecimalPointChar());
    FTrafficLog->Attach(*FLink);
    if (FDat.CommsLoggingEnabled())
        FTrafficLog->StartTrafficLog(QString::fromLatin1(FDat.CommsLoggingFile()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A coarse timer may stretch 10 ms to 15 or more; the poll rate depends on it.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(TimerInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    Timer1->start();

    // The page sizes are known only once the layouts have handled the resize.
    FResizeTimer = new QTimer(this);
    FResizeTimer->setSingleShot(true);
    FResizeTimer->setInterval(0);
    connect(FResizeTimer, &QTimer::timeout, this, &TFrmMain::FormResize);
    setMinimumWidth(MinimumWidth);
    resize(800, 600);
    // Centres the window. On an available area of 1920 by 1040 at the origin, an 800 by 600 window
    // goes to 959 - 399 = 560 and 519 - 299 = 220.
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

// Display replies of the mode light the mimic's LCD and repaint it.
void TFrmMain::ShowDisplayDataOn(TLinkMode mode, TPexMimicDisp& mimic)
{
    // The sink keeps a reference to the mimic, not a copy, so the mimic must live until
    // FormDestroy clears the sink.
    FLink->SetDisplaySink(mode, [&mimic](const QByteArray& data) {
        mimic.LCD.SetDisplayData(data);
        mimic.UpdateLCD();
    });
}

// Both mimics get the same picture, LCD map and LCD position; only the one with keys gets a button
// map and sends commands.
void TFrmMain::ConfigureMimic(TPexMimicDisp& mimic, bool withKeys)
{
    mimic.LCDLeft = 100;
    mimic.LCDTop = 90;
    mimic.LCDWidth = 650;
    mimic.LCDHeight = 360;
    mimic.LCD.SetOnColour(QColor(208, 255, 0));
    // The background's name comes from the configuration and is taken relative to the program's
    // folder, not the current directory.
    const QString dir = QFileInfo(FProgramPath).absolutePath() + QLatin1Char('/');
    mimic.BackgroundFile = dir + QString::fromLatin1(FDat.BackgroundImage());
    mimic.LCDMapFile = ProgramFile(QStringLiteral("lcd.PB2"));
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
    // Only the last extension is dropped: vKX7300.1.exe gives the base name vKX7300.1.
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
    // The finder gets two callbacks instead of the window: one tells whether the link is
    // connected, the other runs the same toggle as the Connect menu item.
    auto* finder = new TDeviceFinderMenu(
        FDat, [this] { return FLink->Connected(); }, [this] { ConnectOrDisconnect(); }, this);
    connect(FMenus->DeviceFinder1, &QAction::triggered, finder,
            [finder] { Guarded([finder] { finder->MnuDeviceFinderClick(); }); });
    connect(PgCMain, &QTabWidget::currentChanged, this,
            [this](int index) { Guarded([&] { PgCMainChange(index); }); });
}

// Connects a menu item to a handler through Guarded. With the window as context object, Qt drops
// the connection when the window is destroyed.
void TFrmMain::OnAction(QAction* action, void (TFrmMain::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
}

// Keeps exceptions from escaping into Qt's event loop. The action stops where it threw and what it
// had done by then stays done; an exception of a type not caught here still passes through.
void TFrmMain::Guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const kx::ViewerError& e) {
        kx::dialogs().showException(e.message());
    } catch (const std::exception& e) {
        kx::dialogs().showException(QString::fromLocal8Bit(e.what()));
    }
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
    // A window is shown again after being hidden, but FormShow must run only once.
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
    // Read back after either answer, so a timeout changed in the dialog takes effect without
    // reconnecting.
    FLink->ResponseTimeout = FDat.ResponseTimeout();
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
    // Measures the area the pages share, so the size holds whichever page is in front.
    const QWidget* stack = PgCMain->tsDisplay->parentWidget();
    const QSize page = stack ? stack->contentsRect().size() : PgCMain->tsDisplay->size();
    // With the ratio 140:65, a page 700 wide needs a height of 325. At 300 the window grows by 25;
    // at 400 the surplus of 75 becomes the fill height.
    const int needed = page.width() * PanelRatioHeight / PanelRatioWidth;
    if (page.height() < needed) {
        PgCMain->tsDisplay->SetFillHeight(0);
        resize(width(), height() + needed - page.height());
    } else {
        PgCMain->tsDisplay->SetFillHeight(page.height() - needed);
    }
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    FLink->Closing = true;
    event->accept();
    // Ends the event loop outright, whether or not other windows are still open.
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

// The work is done by whoever set OnReadSettings; while it is unset, the menu item does nothing.
// WriteSettings1Click works the same way.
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

// One command for both directions: a connected link is closed, otherwise the connection dialog
// runs and its transport is installed and opened. Cancel leaves the present transport in place.
void TFrmMain::ConnectOrDisconnect()
{
    FLink->ResponseTimeout = FDat.ResponseTimeout();
    if (FLink->Connected()) {
        FLink->Transport()->Close();
        UpdateStatusText();
        return;
    }
    // The transport whose connect handler still runs (the settle wait) must not be freed.
    if (FInConnectHandler)
        return;
    std::unique_ptr<TIOIface> transport = ConfigureTransport(FDat, FLink->UnitAddress, this);
    // Read a second time because a confirmed dialog has stored new values in the configuration.
    FLink->ResponseTimeout = FDat.ResponseTimeout();
    if (!transport)
        return;
    InstallTransport(std::move(transport));
}

// Connects as ConnectOrDisconnect does, but from given values and without the dialog. A call while
// connected, or while the connect handler runs, is ignored and stores nothing.
void TFrmMain::ConnectWith(const TComSettings& values)
{
    if (FLink->Connected() || FInConnectHandler)
        return;
    StoreComSettings(values, FDat);
    FLink->UnitAddress = values.UnitAddress;
    FLink->ResponseTimeout = FDat.ResponseTimeout();
    InstallTransport(BuildTransport(values));
}

void TFrmMain::InstallTransport(std::unique_ptr<TIOIface> transport)
{
    // The old line may have come up while the connection dialog was open; it is closed
    // silently with its transport, so the window leaves the connected state itself.
    const bool wasConnected = FLink->Connected();
    // Set before the transport is handed over and opened, so a connection reported during Open is
    // not missed.
    transport->OnConnect = [this](TIOIface* sender) { Guarded([&] { FIOInterfaceConnect(sender); }); };
    transport->OnDisconnect = [this](TIOIface* sender) { Guarded([&] { FIOInterfaceDisconnect(sender); }); };
    FLink->InstallTransport(std::move(transport));
    if (wasConnected)
        FIOInterfaceDisconnect(nullptr);
    // Clears what the previous connection left, such as the status poll countdown, before the new
    // line can deliver anything.
    FLink->ResetLink();
    FLink->Transport()->Open();
    UpdateStatusText();
}

void TFrmMain::FIOInterfaceConnect(TIOIface*)
{
    FTrafficLog->WriteLogLine("TFrmMain.FIOInterfaceConnect: Connected to indicator");
    // ConnectOrDisconnect and ConnectWith test this flag. The rollback resets it even when the
    // settle wait or the enquiry throws; otherwise no new connection could be made.
    const QScopedValueRollback inHandler(FInConnectHandler, true);
    SetConnectedState(true);
}

void TFrmMain::FIOInterfaceDisconnect(TIOIface*)
{
    FTrafficLog->WriteLogLine("TFrmMain.FIOInterfaceDisconnect: Disconnected from indicator");
    SetConnectedState(false);
}

void TFrmMain::SetConnectedState(bool connected)
{
    if (connected) {
        FLink->WaitTicks(SettleTicks);
        // The line may have dropped during the wait; the disconnect has set the state then.
        if (!FLink->Connected())
            return;
    }
    PgCMain->SetPageVisible(pgTest, connected);
    // Settings and Calibration are hidden in both directions; connecting alone does not open them.
    PgCMain->SetPageVisible(pgSettings, false);
    PgCMain->SetPageVisible(pgCalibration, false);
    FMenus->ShowConnected(connected);
    if (connected) {
        // On another page the link keeps the mode it has; PgCMainChange sets it at the next page
        // turn.
        if (PgCMain->CurrentPage() == pgDisplay)
            FLink->LinkMode = lmDisplay;
        StopAndEnquire();
    } else {
        FLink->ReplyTimeoutTicks = 0;
        DisplayMimic().LCD.SetDisplayData(AllSegmentsLit);
    }
    // Without a serial number UpdateStatusText leaves out the unit's details, so those of an
    // earlier unit do not stay on show.
    FSettings->Working.UnitSerial.clear();
    UpdateStatusText();
}

void TFrmMain::StopAndEnquire()
{
    // A page turned to inside a wait (this enquiry's own, or a workflow's) must not start a
    // second transaction: the link would hand it the first one's reply.
    if (FLink->TransactionWaiting())
        return;
    WaitCursor hourglass;
    FLink->SendCommand("S98;STP;", false);
    // Waits for the indicator's answer, while the command before it is sent without waiting. The
    // result is not used here.
    FLink->Transact(TCommandLink::AddressPrefix(FLink->UnitAddress) + "ENU?;", false,
                    &TCommandLink::IntegerReply, "ENU");
}

// Builds panel 2 from what is known, such as "Unit 5, SN: 123, Version 1.0, ID: A, Port: ..." or
// the port alone. The text is empty when there is neither connection nor serial number, and
// PgCMainChange relies on that.
void TFrmMain::UpdateStatusText()
{
    QByteArray text;
    if (FLink->Connected())
        text = "Port: " + FLink->Transport()->Description().toLatin1();
    const TdataM90& s = FSettings->Working;
    if (!s.UnitSerial.isEmpty()) {
        text = "Unit " + QByteArray::number(s.NetworkAddress) + ", SN: " + s.UnitSerial + ", Version " +
               s.UnitVersion + ", ID: " + s.UnitName + ", " + text;
    }
    FStatusBar->SetPanelText(2, text);
    FStatusBar->update();
}

void TFrmMain::PgCMainChange(int index)
{
    // The tab index is used as the page number, so the tabs must stand in the order of TMainPage.
    const auto page = static_cast<TMainPage>(index);
    if (page != pgSettings) {
        CheckInStep();
        UpdateStatusText();
    }
    switch (page) {
    case pgDisplay:
        FLink->LinkMode = lmDisplay;
        StopAndEnquire();
        break;
    case pgCalibration:
        FLink->LinkMode = lmCalibration;
        // Asks only when the status panel shows a port or a unit and the settings differ; a No
        // leaves them unsent and the page still opens.
        if (!FStatusBar->PanelText(2).isEmpty() && !FSettings->InStep() &&
            kx::dialogs().askYesNo(QStringLiteral("Current Settings not sent to instrument.  Send now?")))
            WriteSettings1Click();
        break;
    case pgTest:
        PgCMain->tsTest->FocusSendEdit();
        FLink->LinkMode = lmTerminal;
        break;
    case pgLog:
        FLink->LinkMode = lmLog;
        break;
    // Leaves the link mode as it was, so polling for the page before goes on unless it is
    // suspended.
    case pgSettings:
        break;
    }
    FMenus->PrintSettings1->setText(page == pgLog ? QStringLiteral("&Print Log")
                                                  : QStringLiteral("&Print Settings"));
}

// The records are compared as the commands that would write them, the way the indicator sees them.
void TFrmMain::CheckInStep()
{
    // Can only clear the in-step mark. Edits that are undone by hand do not set it again here.
    if (FSettings->Working.GetCommands() != FSettings->Instrument.GetCommands())
        FSettings->SetInStep(false);
}

void TFrmMain::Timer1Timer()
{
    // Wraps once a second: with a 10 ms interval the count returns to 0 on every 100th tick, and
    // the display is then repainted even if no data came.
    if (++RepaintTick >= 1000 / TimerInterval)
        RepaintTick = 0;
    // LinkTick decides whether this tick is free for a poll and only then calls PollStep.
    FLink->LinkTick([this] { PollStep(); });
    DisplayMimic().Buttons.CheckHeld(HeldLimitMs);
    if (RepaintTick == 0)
        DisplayMimic().UpdateLCD();
}

void TFrmMain::PollStep()
{
    FPollCycle.PollStep();
}

void TFrmMain::PanelButtonPressed(TPexLCDButtons*, int button, int heldMs)
{
    if (!FLink->Connected()) {
        kx::dialogs().showInformation(QStringLiteral("Instrument must be connected"));
        return;
    }
    // Button 4 is key 6: held for 2500 ms it gives the long-press form, for 300 ms the short one.
    // A button outside 0 to 4 gives an empty command and nothing is sent.
    const QByteArray command = TPanelKeys::Command(button, heldMs);
    if (command.isEmpty())
        return;
    FLink->SendCommand(command, false);
    // Books the key command as TPollCycle::Send books a poll, so the next poll holds back for it.
    FLink->PollWaitTicks = FLink->ResponseTimeout;
}

// Moves only the menu's check mark; storing the choice is left to the callers. Any character other
// than a point ticks Comma. setChecked does not emit triggered, so the click handlers are not run
// again.
void TFrmMain::ApplyDecimalPoint(char separator)
{
    (separator == '.' ? FMenus->Point1 : FMenus->Comma1)->setChecked(true);
}

void TFrmMain::PointClick()
{
    FDat.SetDecimalPointChar('.');
    ApplyDecimalPoint('.');
}

void TFrmMain::CommaClick()
{
    FDat.SetDecimalPointChar(',');
    ApplyDecimalPoint(',');
}

// Creates the help window on first use and keeps it, so its page and history survive closing. The
// main window owns it as parent.
HelpWindow& TFrmMain::Help()
{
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
    // A dialog supplied in FAbout is used in place of the one built here for a single showing.
    if (FAbout) {
        FAbout->exec();
        return;
    }
    TfrmAbout about(this);
    about.exec();
}

void TFrmMain::MnuOptionsClick()
{
    ShowOptions();
}
