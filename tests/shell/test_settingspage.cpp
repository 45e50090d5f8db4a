// The Settings page of the main window: filled from the working record when it is turned
// to, edits taken before the records are compared when it is left, and the separator of the
// Edit menu's Decimal Point submenu.
#include "FrmMain.h"

#include "CommandLink.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "ScriptedDialogs.h"
#include "SettingsEditor.h"
#include "SettingsModel.h"
#include "SettingsPage.h"
#include "SettingsWindow.h"
#include "TestUtil.h"
#include "dmViewer.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Returns a value, so it can only use EXPECT, not ASSERT. The file object closes on return, and
// the text is on disk before the viewer's record reads it.
QString WriteConfig()
{
    const QString name = kxtest::tempDir() + "/vKX7300.ini";
    QFile ini(name);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\r\nBackgroundImage=vKX7300panel.jpg\r\n[Options]\r\nFirstRun=0\r\n");
    return name;
}

class SettingsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.show();
        window.Pages().SetPageVisible(pgSettings, true);
    }
    QLineEdit* Box(const char* name) { return window.Pages().tsSettings->findChild<QLineEdit*>(name); }

    // The order matters: the scripted dialogs exist before anything that might open a box, and the
    // record before the window that is built on it.
    kxtest::ScriptedDialogs dialogs;
    TdatViewer dat{WriteConfig()};
    TFrmMain window{dat, QStringLiteral(KX_BIN_DIR "/vKX7300")};
};

TEST_F(SettingsPageTest, TurningToThePageFillsItAndLeavingItTakesTheEdits)
{
    TSettingsModel& settings = window.Settings();
    settings.Working.FullScale1 = 1234;
    // Both records are made equal and marked in step, so that a later difference can only come
    // from the edit.
    settings.Instrument = settings.Working;
    settings.SetInStep(true);
    TSettingsEditor& editor = window.SettingsPage().Editor();
    // Leaves the editor on another of its pages, so the check for spBuild below proves that
    // turning to Settings goes back to that page.
    editor.ShowPage(TSettingsEditor::spSetpoint);

    window.Pages().ShowPage(pgSettings);
    EXPECT_EQ(Box("EdtFS1")->text(), "1234");
    EXPECT_EQ(editor.PgCSettings->currentIndex(), TSettingsEditor::spBuild);

    window.Pages().ShowPage(pgLog);
    EXPECT_TRUE(settings.InStep()) << "nothing edited, nothing changed";

    window.Pages().ShowPage(pgSettings);
    Box("EdtFS1")->setText("2000");
    // setText() does not emit textEdited, which Qt keeps for changes made by the user, so the test
    // emits it to have the box count as edited.
    emit Box("EdtFS1")->textEdited("2000");
    window.Pages().ShowPage(pgLog);
    EXPECT_EQ(settings.Working.FullScale1, 2000);
    // The working record now has 2000 while the instrument's still has 1234. The edit had to be
    // taken before the comparison for this to show.
    EXPECT_FALSE(settings.InStep());
}

TEST_F(SettingsPageTest, ABoxThatCannotBeTakenIsReportedAndThePageTurnGoesOn)
{
    window.Pages().ShowPage(pgSettings);
    Box("EDtRows")->setText("x");
    emit Box("EDtRows")->textEdited("x");
    window.Pages().ShowPage(pgLog);
    // Exactly one error is expected, and the link mode below shows that the log page was reached
    // all the same.
    EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error),
              QStringList{"'x' is not a valid integer value."});
    EXPECT_EQ(window.Link().LinkMode(), lmLog);
}

// From a field of a page the page-turning keys turn the editor's pages, round the end, and
// leave the field as it was (a list would take Ctrl+PageDown as its next entry).
TEST_F(SettingsPageTest, CtrlTabAndCtrlPageKeysTurnThePagesFromInsideAField)
{
    window.Pages().ShowPage(pgSettings);
    window.activateWindow();
    QTabWidget* pages = window.SettingsPage().Editor().PgCSettings;
    auto* dp = pages->findChild<QComboBox*>("CBxDP");
    ASSERT_NE(dp, nullptr);
    // On the first entry, so that a list that took the key would have a next one to move to and
    // the text would change.
    dp->setCurrentIndex(0);
    const QString shown = dp->currentText();
    const int last = pages->count() - 1;
    // Each row starts from its own page. Going back from 0 leads to the last page and forward from
    // the last to 0. Qt reports Shift+Tab as Key_Backtab, hence the different key in the last row.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from, to;
    } cases[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, 0, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 1, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 0, last},
        {Qt::Key_Tab, Qt::ControlModifier, 0, 1},
        {Qt::Key_Tab, Qt::ControlModifier, last, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, 0},
    };
    for (const auto& c : cases) {
        pages->setCurrentIndex(c.from);
        // Page 0 uses the list, which has its own use for the paging keys; on other pages the
        // first line edit found will do.
        QWidget* field =
            c.from == 0 ? static_cast<QWidget*>(dp) : pages->currentWidget()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << c.from;
        field->setFocus();
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(pages->currentIndex(), c.to) << c.key << " from " << c.from;
        EXPECT_EQ(dp->currentText(), shown);
    }
    // Without Ctrl the keys are the field's own again.
    pages->setCurrentIndex(0);
    // The plain key goes to the list, so the editor stays on page 0.
    dp->setFocus();
    QTest::keyClick(dp, Qt::Key_PageDown);
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_F(SettingsPageTest, DecimalPointSubmenuSetsTheSeparator)
{
    // The record holds a whole number and a count of decimals: 1250 with 2 decimals reads 12.50.
    // The menu changes only the separator, in the box, the stored setting and the list's own
    // entries.
    window.Settings().Working.FullScale1 = 1250;
    window.Settings().Working.DecimalPoint = 2;
    window.Pages().ShowPage(pgSettings);
    window.Menus().Comma1->trigger();
    EXPECT_EQ(Box("EdtFS1")->text(), "12,50");
    EXPECT_EQ(dat.DecimalPointChar(), ',');
    auto* dp = window.Pages().tsSettings->findChild<QComboBox*>("CBxDP");
    EXPECT_EQ(dp->currentText(), "1234 , 56");
    window.Menus().Point1->trigger();
    EXPECT_EQ(Box("EdtFS1")->text(), "12.50");
}

// Without a configuration file the chosen separator still holds for the whole run: pages
// and report alike.
TEST(SettingsPageWithoutConfiguration, TheCommaHoldsForPagesAndReport)
{
    kxtest::ScriptedDialogs dialogs;
    const QString dir = kxtest::tempDir();
    // The path is never written by the test, so the separator has no file to be kept in and must
    // hold in memory.
    TdatViewer dat(dir + "/absent.ini");
    TFrmMain window{dat, QStringLiteral(KX_BIN_DIR "/vKX7300")};
    window.show();
    window.Pages().SetPageVisible(pgSettings, true);
    window.Settings().Working.FullScale1 = 4000;
    window.Settings().Working.DecimalPoint = 2;
    window.Pages().ShowPage(pgSettings);
    window.Menus().Comma1->trigger();
    EXPECT_EQ(window.Pages().tsSettings->findChild<QLineEdit*>("EdtFS1")->text(), "40,00");
    EXPECT_EQ(dat.DecimalPointChar(), ',');

    // Queued before the action is triggered, since saving asks for a file name and the scripted
    // dialog answers with this one.
    dialogs.fileNames.push_back(dir + "/report.txt");
    auto* save = window.findChild<QAction*>(QStringLiteral("SaveReport1"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    QFile report(dir + "/report.txt");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // 4000 with 2 decimals gives 40,00, so the report has to use the comma chosen in the menu, as
    // the page does.
    EXPECT_TRUE(report.readAll().contains("  Max1 = 40,00, e1 = 0,01\r\n"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/absent.ini")) << "no file is made for it";
}

TEST_F(SettingsPageTest, SettingsCommandsTakeAndReadThePages)
{
    TSettingsModel& settings = window.Settings();
    settings.Working.Buzzer = 1;
    // A value the page cannot show as it is, which makes it visible whether the pages were copied
    // back into the record.
    settings.Working.SyncFilter = 40; // shown as 50
    window.Pages().ShowPage(pgSettings);
    TSettingsWindow& commands = window.SettingsCommands();
    EXPECT_EQ(commands.OnReportPageTexts().Buzzer, "On");
    EXPECT_EQ(commands.OnReportPageTexts().DirectSpan, "2.0000");

    // Nothing has been edited, so the 50 on the page must not replace the 40 in the record.
    commands.OnTakeSettings();
    EXPECT_EQ(settings.Working.SyncFilter, 40) << "unedited pages leave the record alone";
    Box("EdtFS1")->setText("2500");
    emit Box("EdtFS1")->textEdited("2500");
    // One edited box is enough to have the pages taken as a whole: besides the 2500, the filter's
    // shown 50 now replaces the 40.
    commands.OnTakeSettings();
    EXPECT_EQ(settings.Working.FullScale1, 2500);
    EXPECT_EQ(settings.Working.SyncFilter, 50);
}

} // namespace
