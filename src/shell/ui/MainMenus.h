#pragma once
// TMainMenus: the main window's commands as actions, with the menus and the tool bar that
// show them; each tool bar button runs the menu command of the same name.
#include <QObject>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;

class TMainMenus : public QObject
{
    Q_OBJECT

public:
    explicit TMainMenus(QMainWindow* window);

    // File
    QAction* Open1;
    QAction* Save1;
    QAction* PrintSettings1; // "&Print Log" while the Log page is shown
    QAction* DeviceFinder1;
    QAction* Connect2; // its caption follows the connected state
    QAction* Exit1;
    // Edit
    QAction* SetupChart1;
    QAction* ClearChart1;
    QAction* Point1;
    QAction* Comma1;
    QAction* MnuOptions;
    // Instrument
    QAction* ReadSettings1;
    QAction* WriteSettings1;
    QAction* CompareWithFile1; // a settings file against the working or the indicator's record
    QAction* History1;         // the backups kept of every unit
    // Help
    QAction* Index1;
    QAction* Contents1;
    QAction* About1;

    QToolBar* ToolBar1;

    // The connect command's caption, hint and picture for the connected state.
    void ShowConnected(bool connected);

private:
    QAction* NewAction(const char* name, const QString& text, const QString& hint = {});
    void BuildMenus(QMainWindow* window);
    void BuildToolBar(QMainWindow* window);
    void NameToolButton(QAction* action, const char* name);

    QActionGroup* FDecimalPoint;
};
