#include "MainPages.h"

#include "CalibrationPage.h"
#include "DisplayPage.h"
#include "TerminalPage.h"
#include "pexMimicDisp.h"

namespace
{

QWidget* NamedPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    return page;
}

} // namespace

TMainPages::TMainPages(TCommandLink& link, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PgCMain"));
    tsDisplay = new TDisplayPage;
    tsSettings = NamedPage("tsSettings");
    tsCalibration = BuildCalibrationPage();
    tsLog = NamedPage("tsLog");
    tsTest = new TTerminalPage(link);
    tsTest->setObjectName(QStringLiteral("tsTest"));
    // The order is the order of TMainPage.
    addTab(tsDisplay, QStringLiteral("Display"));
    addTab(tsSettings, QStringLiteral("Settings"));
    addTab(tsCalibration, QStringLiteral("Calibration"));
    addTab(tsLog, QStringLiteral("Log"));
    addTab(tsTest, QStringLiteral("Test"));
}

void TMainPages::SetPageVisible(TMainPage page, bool visible)
{
    // The tab bar would pick a neighbour (the Log page after the Test page); the Display page
    // is where a technician expects to land when the line goes or the settings are dropped.
    if (!visible && page != pgDisplay && CurrentPage() == page)
        ShowPage(pgDisplay);
    setTabVisible(page, visible);
}

// The calibration controls with the page's mimic in their panel.
QWidget* TMainPages::BuildCalibrationPage()
{
    CalPage = new TCalibrationPage;
    pnlDispCal = CalPage->pnlDispCal;
    CalMimic = new TPexMimicDisp(pnlDispCal);
    CalMimic->setObjectName(QStringLiteral("CalMimic"));
    return CalPage;
}
