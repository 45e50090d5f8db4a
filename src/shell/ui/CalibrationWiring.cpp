/*
 * Carries out on the main window what the calibration frame asks for through TCalibrationHost, and
 * refreshes the Calibration page and the linearisation list whenever the settings model reports a
 * change. The constructor uses the window's link, settings and pages, so those must exist before
 * it runs.
 */
#include "CalibrationWiring.h"

#include "CalibrationPage.h"
#include "FrmMain.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "SettingsEditor.h"
#include "SettingsModel.h"
#include "SettingsPage.h"
#include "StatusBar.h"
#include "dmViewer.h"
#include "pexMimicDisp.h"

#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>

TCalibrationWiring::TCalibrationWiring(TFrmMain& window, TdatViewer& dat)
    : QObject(&window), FWindow(window), FFrame(window.Link(), window.Settings(), *this)
{
    // Passed as a function, so a separator chosen later in the Edit menu is seen at the next call.
    FFrame.SetDecimalSeparator([&dat] { return dat.DecimalPointChar(); });
    TCalibrationPage& page = *window.Pages().CalPage;
    page.Attach(FFrame);
    // The layout follows the record, and the linearisation list shows the points it holds (a
    // point read back after Set or Clear included).
    connect(&window.Settings(), &TSettingsModel::Changed, this, [this] {
        const TdataM90& record = FWindow.Settings().Working;
        FWindow.Pages().CalPage->ApplyWeighModeLayout(record);
        FWindow.SettingsPage().Editor().ShowLinearisationList(record.Units);
    });
}

void TCalibrationWiring::SetCalibrating(bool busy)
{
    // Override cursors stack, so each call with true needs one matching call with false.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    FWindow.Pages().setEnabled(!busy);
    FWindow.Menus().ToolBar1->setEnabled(!busy);
    // The menus are found by object name; one that is renamed is skipped silently and stays usable
    // during a calibration.
    for (const char* name : {"File1", "Instrument1", "Help1"}) {
        if (auto* menu = FWindow.findChild<QMenu*>(QLatin1String(name)))
            menu->menuAction()->setEnabled(!busy);
    }
}

void TCalibrationWiring::ShowCalibrationDisplay(const QByteArray& displayData)
{
    TPexMimicDisp& mimic = FWindow.CalibrationMimic();
    mimic.LCD.SetDisplayData(displayData);
    mimic.UpdateLCD();
}

void TCalibrationWiring::UpdateStatusText()
{
    FWindow.UpdateStatusText();
}

bool TCalibrationWiring::ReadSettings()
{
    if (ReadSettingsWorkflow)
        return ReadSettingsWorkflow();
    if (FWindow.OnReadSettings)
        FWindow.OnReadSettings();
    // Here true does not tell whether the read succeeded.
    return true;
}

void TCalibrationWiring::ReportCalibration(const QString& text)
{
    FWindow.StatusBar().showMessage(text, ReportShownMs);
}
