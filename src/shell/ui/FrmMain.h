#pragma once
// TFrmMain: the main window. It owns the instrument, the settings records and the two
// front-panel mimics, composes the pages, menus and status bar, and shows the instrument's
// state in them.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class HelpWindow;
class TCalibrationWiring;
class TCommandLink;
enum TLinkMode : quint8;
class TDisplayPage;
class TInstrument;
class TLogPage;
class TLogWiring;
class TMainMenus;
class TMainPages;
class TPexLCDButtons;
class TPexMimicDisp;
class TSettingsModel;
class TSettingsWindow;
class TStatusBar;
class TTrafficLog;
class TdatViewer;
class TfrmAbout;
class TSettingsPage;
struct TComSettings;

class TFrmMain : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int LcdRepaintIntervalMs = 50;
    static constexpr int HeldLimitMs = 2000; // a key held this long is released by the timer
    static constexpr int MinimumWidth = 400;
    static constexpr int PanelRatioWidth = 140; // the Display page keeps 140:65
    static constexpr int PanelRatioHeight = 65;

    // programPath names the data files beside the program (the maps, the help).
    TFrmMain(TdatViewer& dat, const QString& programPath, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // --- used by other parts of the program ---
    void ConnectOrDisconnect();
    // Connects with the values as if the connection dialog had been confirmed with them.
    void ConnectWith(const TComSettings& values);
    void UpdateStatusText();
    // Runs a user action; an error it raises is shown in the error box and the program goes on.
    static void Guarded(const std::function<void()>& action);

    TInstrument& Instrument() { return *FInstrument; }
    TCommandLink& Link();
    TSettingsModel& Settings() { return *FSettings; }
    TPexMimicDisp& DisplayMimic();
    TPexMimicDisp& CalibrationMimic();
    TMainPages& Pages() { return *PgCMain; }
    TSettingsPage& SettingsPage() { return *FSettingsPage; }
    TMainMenus& Menus() { return *FMenus; }
    TStatusBar& StatusBar() { return *FStatusBar; }
    TCalibrationWiring& Calibration() { return *FCalibration; }
    TdatViewer& Config() { return FDat; }
    // Read/Write Settings, settings files, the report.
    TSettingsWindow& SettingsCommands() { return *FSettingsWindow; }
    // The Log page; its PrepareChart(true) rescales the chart after settings were read or opened.
    TLogPage& LogPage();

    // The settings workflows that the Instrument menu and the Calibration page's question run.
    std::function<void()> OnReadSettings;
    std::function<void()> OnWriteSettings;

    // File | Exit, and a key of the Display page's panel pressed (held for heldMs).
    void Exit1Click();
    void PanelButtonPressed(TPexLCDButtons* sender, int button, int heldMs);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void CreateMimics();
    void ShowDisplayDataOn(TLinkMode mode, TPexMimicDisp& mimic);
    void ConfigureMimic(TPexMimicDisp& mimic, bool withKeys);
    void ConnectActions();
    void OnAction(QAction* action, void (TFrmMain::*handler)());
    void FormShow();
    void FormResize();
    void GrowWithinScreen(int extra, const QSize& page);
    void PgCMainChange(int index);
    void CheckInStep();
    void Timer1Timer();
    void ShowOptions();
    void TakeResponseTimeout();
    void SetConnectedState(bool connected);
    void ApplyDecimalPoint(char separator);
    void Connect2Click();
    void ReadSettings1Click();
    void WriteSettings1Click();
    void Index1Click();
    void Contents1Click();
    void About1Click();
    void MnuOptionsClick();
    void PointClick();
    void CommaClick();
    HelpWindow& Help();
    QString ProgramFile(const QString& suffix) const;

    TdatViewer& FDat;
    QString FProgramPath;
    std::unique_ptr<TTrafficLog> FTrafficLog;
    std::unique_ptr<TInstrument> FInstrument; // goes before the traffic log it writes to
    TSettingsModel* FSettings;                // child
    TMainMenus* FMenus;                       // child
    TMainPages* PgCMain;                      // child
    TSettingsPage* FSettingsPage;             // child
    TStatusBar* FStatusBar;                   // child
    TCalibrationWiring* FCalibration;         // child
    TSettingsWindow* FSettingsWindow;         // child
    TLogWiring* FLog;                         // child
    QTimer* FResizeTimer;                     // child
    TfrmAbout* FAbout = nullptr;              // child, made when first asked for
    HelpWindow* FHelp = nullptr;              // child, made when first asked for
    int RepaintTick = 0;
    bool FShown = false;
};
