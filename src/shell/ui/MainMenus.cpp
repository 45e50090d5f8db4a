/*
 * Builds the main window's commands once as actions and puts the same action objects into the menu
 * bar and the tool bar, so a new caption, icon or enabled state shows in both places. The actions
 * are only created and placed here; handlers are connected from outside through the public
 * pointers. ShowConnected later adapts the commands that depend on the connection to the
 * instrument.
 */
#include "MainMenus.h"

#include "ToolbarIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

TMainMenus::TMainMenus(QMainWindow* window) : QObject(window)
{
    Open1 = NewAction("Open1", QStringLiteral("&Open"), QStringLiteral("Load settings from file"));
    Open1->setShortcut(QKeySequence(Qt::Key_F3));
    Open1->setIcon(TToolbarIcons::Open());
    Save1 = NewAction("Save1", QStringLiteral("&Save"), QStringLiteral("Save Settings to File"));
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Save1->setIcon(TToolbarIcons::Save());
    PrintSettings1 = NewAction("PrintSettings1", QStringLiteral("&Print Settings"));
    DeviceFinder1 = NewAction("DeviceFinder1", QStringLiteral("&Device Finder..."));
    DeviceFinder1->setIcon(TToolbarIcons::DeviceFinder());
    Connect2 = NewAction("Connect2", QStringLiteral("&Connect..."), QStringLiteral("Connect to instrument"));
    Connect2->setIcon(TToolbarIcons::Connect());
    Exit1 = NewAction("Exit1", QStringLiteral("&Exit"));
    Exit1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    SetupChart1 = NewAction("SetupChart1", QStringLiteral("&Setup Chart"));
    ClearChart1 = NewAction("ClearChart1", QStringLiteral("Clear Chart"));
    Point1 = NewAction("Point1", QStringLiteral("Point (.)"));
    Comma1 = NewAction("Comma1", QStringLiteral("Comma (,)"));
    // An action group is exclusive unless told otherwise, so checking Point unchecks Comma and the
    // other way round. Neither is checked here: the tick appears only once one of them is checked
    // from outside.
    FDecimalPoint = new QActionGroup(this);
    for (QAction* item : {Point1, Comma1}) {
        item->setCheckable(true);
        FDecimalPoint->addAction(item);
    }
    MnuOptions = NewAction("MnuOptions", QStringLiteral("Options..."));

    ReadSettings1 = NewAction("ReadSettings1", QStringLiteral("&Read Settings "),
                              QStringLiteral("Read Settings from Instrument"));
    ReadSettings1->setIcon(TToolbarIcons::ReadSettings());
    WriteSettings1 = NewAction("WriteSettings1", QStringLiteral("&Write Settings"),
                               QStringLiteral("Write Settings to Instrument"));
    WriteSettings1->setIcon(TToolbarIcons::WriteSettings());
    CompareWithFile1 = NewAction("CompareWithFile1", QStringLiteral("Compare with &File..."),
                                 QStringLiteral("Compare the settings with a settings file"));
    History1 = NewAction("History1", QStringLiteral("&History..."),
                         QStringLiteral("The backups kept of every indicator"));

    Index1 = NewAction("Index1", QStringLiteral("&Index"));
    Contents1 = NewAction("Contents1", QStringLiteral("&Contents"));
    About1 = NewAction("About1", QStringLiteral("&About"));

    // Both builders read the action pointers, which have no value until the lines above have run,
    // so a new action must be created before this point.
    BuildMenus(window);
    BuildToolBar(window);
}

// The action is a child of this object and is deleted with it. Without a hint Qt makes the tool
// tip from the caption, dropping the ampersand and the dots: "&Device Finder..." gives "Device
// Finder".
QAction* TMainMenus::NewAction(const char* name, const QString& text, const QString& hint)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

void TMainMenus::BuildMenus(QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    // TSettingsWindow looks this menu up by its object name to add the Save Report item; under
    // another name the item would be left out without any message.
    file->setObjectName(QStringLiteral("File1"));
    file->addActions({Open1, Save1});
    file->addSeparator();
    file->addAction(PrintSettings1);
    file->addSeparator();
    file->addActions({DeviceFinder1, Connect2});
    file->addSeparator();
    file->addAction(Exit1);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->addActions({SetupChart1, ClearChart1});
    // The submenu shows the two checkable actions of the group; a menu adds no exclusivity of its
    // own, that comes from FDecimalPoint.
    QMenu* decimal = edit->addMenu(QStringLiteral("Decimal Point"));
    decimal->setObjectName(QStringLiteral("DecimalPoint1"));
    decimal->addActions({Point1, Comma1});
    edit->addAction(MnuOptions);

    QMenu* instrument = bar->addMenu(QStringLiteral("&Instrument"));
    instrument->setObjectName(QStringLiteral("Instrument1"));
    instrument->addActions({ReadSettings1, WriteSettings1});
    instrument->addSeparator();
    instrument->addActions({CompareWithFile1, History1});

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    help->addActions({Index1, Contents1});
    help->addSeparator();
    help->addAction(About1);
}

void TMainMenus::BuildToolBar(QMainWindow* window)
{
    ToolBar1 = window->addToolBar(QStringLiteral("Tool Bar"));
    // QMainWindow tells tool bars apart by object name when it saves and restores its layout, so
    // the name should stay unique and stable.
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // The text below the picture comes from the action's caption without ampersand and dots, so
    // the button reads "Connect" for "&Connect..." and follows when ShowConnected changes the
    // caption.
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->addActions({Open1, Save1});
    ToolBar1->addSeparator();
    ToolBar1->addActions({DeviceFinder1, Connect2});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ReadSettings1, WriteSettings1});
    // Buttons can be named only after addActions, because the tool bar creates the button widget
    // when the action is added.
    NameToolButton(Open1, "TbOpen");
    NameToolButton(Save1, "TbSave");
    NameToolButton(DeviceFinder1, "TbDeviceFinder");
    NameToolButton(Connect2, "TbConnect");
    NameToolButton(ReadSettings1, "TbReadSettings");
    NameToolButton(WriteSettings1, "TbWriteSettings");
}

// The button is a widget of the tool bar, separate from the action, and so carries a name of its
// own. An action that is not on the tool bar has no widget, and the call then does nothing.
void TMainMenus::NameToolButton(QAction* action, const char* name)
{
    if (QWidget* button = ToolBar1->widgetForAction(action))
        button->setObjectName(QLatin1String(name));
}

// The constructor leaves Read and Write Settings enabled, so a call with false is needed to
// disable them while there is no connection. Calling it again with the same state changes nothing.
void TMainMenus::ShowConnected(bool connected)
{
    Connect2->setText(connected ? QStringLiteral("&Disconnect") : QStringLiteral("&Connect"));
    Connect2->setToolTip(connected ? QStringLiteral("Disconnect from instrument")
                                   : QStringLiteral("Connect to instrument"));
    Connect2->setIcon(connected ? TToolbarIcons::Disconnect() : TToolbarIcons::Connect());
    ReadSettings1->setEnabled(connected);
    WriteSettings1->setEnabled(connected);
}
