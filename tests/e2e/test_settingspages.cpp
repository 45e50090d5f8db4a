// The settings pages against the simulator: what a technician changes on the pages, and only
// that, is written, also when Write Settings is chosen while the Setpoint page is open.
#include "CommandLink.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "SetpointTabs.h"
#include "SettingsEditor.h"
#include "SettingsModel.h"
#include "SettingsPage.h"
#include "TestUtil.h"
#include "ViewerRig.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{

// Reads the settings, edits one value on the Special page and one on the Setpoint page, then
// writes from the menu and compares the commands sent with the two expected. The read has to come
// first, as it brings the pages and the instrument's record in step.
TEST(SettingsPages, ChangesOnThePagesAreWrittenAndNothingElse)
{
    ViewerRig rig;
    rig.Connect();
    TFrmMain& window = *rig.window;
    ASSERT_TRUE(kxtest::waitUntil([&] { return window.Menus().ReadSettings1->isEnabled(); }, 10000));
    window.Menus().ReadSettings1->trigger();
    ASSERT_TRUE(window.Pages().PageVisible(pgSettings));
    ASSERT_TRUE(window.Settings().InStep());

    window.Pages().ShowPage(pgSettings);
    TSettingsEditor& editor = window.SettingsPage().Editor();
    editor.ShowPage(TSettingsEditor::spSpecial);
    auto* buzzer = editor.findChild<QComboBox*>("cbBuzEn");
    buzzer->setCurrentIndex(1);
    // Setting the index or the text from code does not raise activated or textEdited, so the
    // signals of a user's edit are emitted by hand.
    emit buzzer->activated(1);
    editor.ShowPage(TSettingsEditor::spSetpoint);
    // Tab index 1 is the second setpoint: LIV2 in the command, SetpointValues[1] in the record.
    editor.CtrlSetpoint->setCurrentIndex(1);
    auto* target = editor.findChild<QLineEdit*>("EdtTarget");
    target->setText("1500");
    emit target->textEdited("1500");

    const qsizetype before = rig.sent.size();
    window.Menus().WriteSettings1->trigger();
    ASSERT_TRUE(kxtest::waitUntil([&] { return window.Settings().InStep(); }, 10000));
    // Queries, polls and the TDD and PCD commands are left out.
    QList<QByteArray> settingCommands;
    for (const QByteArray& c : rig.SentFrom(int(before)))
        if (!c.contains('?') && !c.startsWith("TDD") && !c.startsWith("PCD") && c != "FPL?;")
            settingCommands.append(c);
    EXPECT_EQ(settingCommands, (QList<QByteArray>{"BUZ1;", "LIV2,0,1,1,1500,0,0,1,0,0;"}));
    EXPECT_EQ(window.Settings().Instrument.SetpointValues[1].Target, 1500);
}

} // namespace
