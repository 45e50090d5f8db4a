// The Calibration page: its layout by weighing mode, the linearisation Set button, and the
// main window locked while a calibration runs.
#include "AbsCal.h"
#include "CalibrationPage.h"
#include "CalibrationWiring.h"
#include "CommandLink.h"
#include "FrmMain.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "NumberKeysEdit.h"
#include "RecordingTransport.h"
#include "ScriptedDialogs.h"
#include "SettingsModel.h"
#include "SettingsPage.h"
#include "TestUtil.h"
#include "dmViewer.h"
#include "pexMimicDisp.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace
{

TEST(CalibrationPage, LayoutFollowsTheWeighingMode)
{
    TCalibrationPage page;
    page.show();
    TdataM90 record;
    // Mode 3 is entered twice with another mode between, so a layout that switches one way only
    // and does not switch back is caught.
    for (const int mode : {3, 0, 3, 2}) {
        record.WeighMode = mode;
        page.ApplyWeighModeLayout(record);
        const bool direct = mode == 3;
        SCOPED_TRACE(mode);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (QWidget* w :
             {static_cast<QWidget*>(page.LblCalWeight), static_cast<QWidget*>(page.lblCalWeightUnits),
              static_cast<QWidget*>(page.EdtCalWeight), static_cast<QWidget*>(page.GBxLin)})
            EXPECT_EQ(w->isVisible(), !direct) << w->objectName().toStdString();
        for (QWidget* w :
             {static_cast<QWidget*>(page.edtCalDirectZero), static_cast<QWidget*>(page.edtCalDirectSpan),
              static_cast<QWidget*>(page.btnCalDirect)})
            EXPECT_EQ(w->isEnabled(), direct) << w->objectName().toStdString();
        EXPECT_EQ(page.WithLoads(), !direct);
    }
    EXPECT_EQ(page.LBxLCal->count(), 5);
    EXPECT_EQ(page.LBxLCal->currentRow(), 0);
    EXPECT_EQ(page.edtCalDirectZero->text(), "0");
}

TEST(CalibrationPage, TheMimicKeepsThePanelsProportions)
{
    TCalibrationPage page;
    // A plain widget stands in for the display: the page has to size whatever child it finds in
    // the panel. It is created before the page is shown.
    auto* mimic = new QWidget(page.pnlDispCal);
    page.show();
    // Wide, wider and tall, so that the width and the height each get a chance to be the limiting
    // side.
    for (const QSize size : {QSize(800, 470), QSize(1200, 470), QSize(700, 900)}) {
        page.resize(size);
        // Pending resize and layout events must be handled before the mimic's size is read.
        QApplication::processEvents();
        const QSize shown = mimic->size();
        SCOPED_TRACE(size.width());
        EXPECT_GT(shown.width(), 0);
        // The panel is 140 wide to 65 high, so a mimic 280 wide should be 130 high. One pixel is
        // allowed for rounding to whole sizes.
        EXPECT_NEAR(shown.width() * 65.0 / 140.0, shown.height(), 1.0);
        EXPECT_TRUE(page.pnlDispCal->rect().contains(mimic->geometry()));
    }
}

TEST(CalibrationPage, SetIsEnabledByTheWeightBoxHoldingText)
{
    TCalibrationPage page;
    page.show();
    EXPECT_FALSE(page.BtnLSet->isEnabled());
    // The test runs before a key takes effect: the first character does not enable Set yet.
    QTest::keyClick(page.EdtLCalWeight, '1');
    EXPECT_FALSE(page.BtnLSet->isEnabled());
    // The box already holds "1" when these keys arrive, so Set gets enabled now. The x is refused
    // and the 5 is taken, giving "15".
    QTest::keyClicks(page.EdtLCalWeight, "x5");
    EXPECT_EQ(page.EdtLCalWeight->text(), "15");
    // Alt and Ctrl characters are shortcuts, not text.
    for (char c : {'5', '.', '-'}) {
        // Taken as text, the first of these would already turn "15" into "155".
        QTest::keyClick(page.EdtLCalWeight, c, Qt::AltModifier);
        QTest::keyClick(page.EdtLCalWeight, c, Qt::ControlModifier);
    }
    EXPECT_EQ(page.EdtLCalWeight->text(), "15");
    EXPECT_TRUE(page.BtnLSet->isEnabled());
    page.EdtLCalWeight->clear();
    // Changing the text from code sends no key, so the exit handler is called directly to have the
    // button's state worked out again.
    page.EdtLCalWeightExit();
    EXPECT_FALSE(page.BtnLSet->isEnabled());
    page.EdtLCalWeight->setText("2");
    page.EdtLCalWeightExit();
    EXPECT_TRUE(page.BtnLSet->isEnabled());
}

// A configuration that opens no dialog at start.
QString QuietConfig()
{
    const QString ini = kxtest::tempDir() + "/vKX7300.ini";
    QFile file(ini);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\r\nBackgroundImage=vKX7300panel.jpg\r\n[Options]\r\nFirstRun=0\r\n");
    // Leaving the function destroys the QFile, which flushes and closes it before the caller hands
    // the path to TdatViewer.
    return ini;
}

TEST(CalibrationPage, TheWindowIsLockedWhileACalibrationRuns)
{
    // Declared first, so it is in place before the window is built and outlives it.
    kxtest::ScriptedDialogs dialogs;
    TdatViewer dat(QuietConfig());
    TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    window.show();

    // Reads whether each top-level menu can be opened, in the order of the names. The menus are
    // found by object name, so renaming one makes findChild return null and the test crash.
    const auto menusEnabled = [&] {
        QList<bool> enabled;
        for (const char* name : {"File1", "Edit1", "Instrument1", "Help1"})
            enabled << window.findChild<QMenu*>(name)->menuAction()->isEnabled();
        return enabled;
    };
    TCalibrationWiring& wiring = window.Calibration();
    wiring.SetCalibrating(true);
    wiring.ShowCalibrationDisplay(TCalibrationFrame::BusyDisplay);
    EXPECT_FALSE(window.Pages().isEnabled());
    EXPECT_FALSE(window.Menus().ToolBar1->isEnabled());
    // Edit1 is the one menu of the four that stays usable during a calibration.
    EXPECT_EQ(menusEnabled(), (QList<bool>{false, true, false, false}));
    // Qt disables child widgets along with their parent but spares those that are windows of their
    // own. Embedding the dialog in the page would lock it here, and the mV/V entry could not be
    // used.
    EXPECT_TRUE(window.Pages().CalPage->FrmAbsCal->isEnabled())
        << "the mV/V dialog opens during a calibration";
    TPexLCD& lcd = window.CalibrationMimic().LCD;
    // The 48 segments are taken in groups of eight, and in each group only number 6 is lit: 6, 14,
    // 22 and so on up to 46.
    for (int segment = 0; segment < 48; ++segment)
        EXPECT_EQ(lcd.SegmentLit(segment), segment % 8 == 6) << segment;
    wiring.SetCalibrating(false);
    EXPECT_TRUE(window.Pages().isEnabled());
    EXPECT_TRUE(window.Menus().ToolBar1->isEnabled());
    EXPECT_EQ(menusEnabled(), (QList<bool>{true, true, true, true}));

    // The layout follows the record whenever the settings change.
    window.Settings().Working.WeighMode = 3;
    // The record's field is assigned directly, so the change has to be announced by hand before
    // the page can follow it.
    window.Settings().NotifyChanged();
    // isHidden asks whether the box itself was hidden. isVisible would also be false merely
    // because the page is not the one on show.
    EXPECT_TRUE(window.Pages().CalPage->GBxLin->isHidden());
}

TEST(CalibrationPage, TheLinearisationListShowsThePointReadBackAfterSetAndClear)
{
    kxtest::ScriptedDialogs dialogs;
    TdatViewer dat(QuietConfig());
    TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    window.show();
    auto indicator = std::make_unique<kxtest::RecordingTransport>();
    // Point 1 reads back as 25 percent and point 5 as empty, and every other command is
    // acknowledged with "0". These answers differ from what is typed below, so the list shows
    // which of the two it follows.
    indicator->responder = [](const QByteArray& command) -> QByteArray {
        if (command == "LIC?1;")
            return "25,1600\r\n";
        if (command == "LIC?5;")
            return "0,0\r\n";
        return "0\r\n";
    };
    TCommandLink& link = window.Link();
    link.InstallTransport(std::move(indicator));
    link.ResetLink();
    link.Transport()->Open();
    link.SetResponseTimeout(5);

    TdataM90& record = window.Settings().Working;
    // Gives point 5 something to lose. The ASSERT below confirms that the list really shows it
    // before Clear is clicked.
    record.LinPercent[4] = 50;
    record.LinWeight[4] = 3200;
    window.SettingsPage().ShowSettings();
    TCalibrationPage& page = *window.Pages().CalPage;
    ASSERT_NE(page.LBxLCal->item(4)->text(), "5:");

    page.LBxLCal->setCurrentRow(4);
    page.BtnLClear->click();
    EXPECT_EQ(page.LBxLCal->item(4)->text(), "5:") << "the cleared point is gone from the list";

    page.LBxLCal->setCurrentRow(0);
    page.EdtLCalWeight->setText("100");
    // setText sends no key and so does not enable Set, and click() does nothing on a disabled
    // button.
    page.BtnLSet->setEnabled(true);
    page.BtnLSet->click();
    // The 25% comes from the scripted read-back. The 100 typed above is a weight and would not
    // produce it.
    EXPECT_TRUE(page.LBxLCal->item(0)->text().contains("25%")) << page.LBxLCal->item(0)->text().toStdString();
    // Nothing but the two save questions.
    EXPECT_EQ(dialogs.texts().filter("Save calibration in indicator?").size(), 2)
        << dialogs.texts().join('|').toStdString();
    // One save question for each of the two actions. The total rules out an additional error box.
    EXPECT_EQ(dialogs.texts().size(), 2);
}

// The window tells a line that goes down in the middle of a backup once, in the link's box.
TEST(CalibrationPage, ALostLineEndsABackupWithOneBox)
{
    kxtest::ScriptedDialogs dialogs;
    TdatViewer dat(QuietConfig());
    TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    window.show();
    auto indicator = std::make_unique<kxtest::RecordingTransport>();
    // Ownership of the transport moves to the link below, so this plain pointer is kept for the
    // responder to reach it. It is good only while the link holds that transport.
    kxtest::RecordingTransport* line = indicator.get();
    indicator->responder = [line](const QByteArray& command) -> QByteArray {
        // The line drops at this query: the transport reports itself unconnected and the query
        // gets no answer.
        if (command == "BCA?1;") {
            line->connected = false;
            return {};
        }
        // Character 4 is the digit after the question mark, so "BCA?0;" is answered with "0,00".
        return command.mid(4, 1) + ",00\r\n";
    };
    TCommandLink& link = window.Link();
    link.InstallTransport(std::move(indicator));
    link.ResetLink();
    link.Transport()->Open();
    link.SetResponseTimeout(5);

    const QString file = kxtest::tempDir() + "/lost.cal";
    // The answer to the file dialog, without which the backup would have no file to write to.
    dialogs.fileNames = {file};
    window.Pages().CalPage->btnBackupCal->click();
    EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Message),
              QStringList{"Connection to the indicator lost"});
    // The broken backup must not add a box of its own to the one the link has shown.
    EXPECT_TRUE(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error).isEmpty());
    // A partly read calibration must leave no file behind that could be taken for a whole backup.
    EXPECT_FALSE(QFile::exists(file));
    // The lock on the pages has to end with the failed action too.
    EXPECT_TRUE(window.Pages().isEnabled());
}

} // namespace
