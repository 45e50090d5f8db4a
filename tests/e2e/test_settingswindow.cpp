// The main window's settings commands against the simulator: reading through the menu fills
// the records, the pages and the status bar; the Calibration page asks before writing.
#include "CommandLink.h"
#include "FileIdentityQuestion.h"
#include "Indicator.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "SettingsFile.h"
#include "SettingsIdentity.h"
#include "SettingsModel.h"
#include "SettingsStore.h"
#include "SettingsWindow.h"
#include "Simulator.h"
#include "StatusBar.h"
#include "TestUtil.h"
#include "ViewerRig.h"
#include "trafficdlg.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace
{

using Lines = QList<QByteArray>;

class SettingsWindowTest : public ::testing::Test
{
protected:
    void ConnectAndRead()
    {
        rig.Connect();
        ASSERT_TRUE(kxtest::waitUntil([&] { return rig.window->Menus().ReadSettings1->isEnabled(); }, 10000));
        ASSERT_TRUE(kxtest::waitUntil([&] { return rig.sent.size() > 3; }));
        TFrmTraffic& dialog = rig.window->SettingsCommands().TrafficDialog();
        QObject::connect(dialog.PBprogress, &QProgressBar::valueChanged, &dialog, [&](int v) {
            if (dialog.isVisible())
                shownCaption = dialog.windowTitle(), progress = v;
        });
        rig.window->Menus().ReadSettings1->trigger();
    }

    // The fill colour of status panel 2, left of its text.
    QColor PanelColour()
    {
        TStatusBar& bar = rig.window->StatusBar();
        const QImage image = bar.grab().toImage();
        const QRect panel = bar.PanelRect(2);
        return image.pixelColor(panel.left() + 10, panel.center().y());
    }

    ViewerRig rig;
    QString shownCaption;
    int progress = 0;
};

TEST_F(SettingsWindowTest, ReadFillsRecordsPagesAndStatusBar)
{
    ConnectAndRead();
    TSettingsModel& settings = rig.window->Settings();
    EXPECT_EQ(shownCaption, "Read Settings from Instrument");
    EXPECT_EQ(progress, 58);
    EXPECT_EQ(settings.Working.UnitSerial, "1234567");
    EXPECT_EQ(settings.Working.GetCommands(), settings.Instrument.GetCommands());
    EXPECT_TRUE(rig.window->Pages().PageVisible(pgSettings));
    EXPECT_TRUE(rig.window->Pages().PageVisible(pgCalibration));
    const QByteArray status = rig.window->StatusBar().PanelText(2);
    EXPECT_TRUE(status.startsWith("Unit 1, SN: 1234567, Version R60u, ID: KX7300, Port: "))
        << status.constData();
    EXPECT_NE(PanelColour(), QColor(Qt::red));
    EXPECT_EQ(rig.window->Link().LinkMode(), lmDisplay); // back to what it was
    EXPECT_FALSE(rig.window->Link().PollingSuspended());

    // A change found when turning away from the pages: the warning colour.
    settings.Working.Buzzer = 1;
    rig.window->Pages().ShowPage(pgSettings);
    rig.dialogs.answers = {false};
    const qsizetype before = rig.sent.size();
    rig.window->Pages().ShowPage(pgCalibration);
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Question),
              QStringList{"Current Settings not sent to instrument.  Send now?"});
    EXPECT_FALSE(settings.InStep());
    EXPECT_EQ(PanelColour(), QColor(Qt::red));
    kxtest::spin(100);
    for (const QByteArray& c : rig.SentFrom(int(before)))
        EXPECT_TRUE(c == "FPL?;" || c.endsWith("ESR?;")) << c.constData(); // only the polls

    // Yes: the change is written.
    rig.window->Pages().ShowPage(pgDisplay);
    ASSERT_TRUE(kxtest::waitUntil([&] { return !rig.window->Link().TransactionWaiting(); }));
    rig.dialogs.answers = {true};
    rig.window->Pages().ShowPage(pgCalibration);
    EXPECT_TRUE(settings.InStep());
    EXPECT_EQ(settings.Instrument.Buzzer, 1);
    EXPECT_TRUE(rig.sent.contains("BUZ1;"));
    EXPECT_NE(PanelColour(), QColor(Qt::red));
}

// The window names a refused setting in its box, in place of a bare "Instrument Not
// Responding", and refuses to open a file in which no line is a setting.
TEST(SettingsWindowFaults, ARefusedSettingAndAFileOfNoSettingsAreNamed)
{
    kxsim::SimOptions o = ViewerRig::TcpSim();
    o.commandFaults = {kxsim::CommandFault{kxsim::CommandFault::Kind::Refuse, "BUZ1", 0}};
    ViewerRig rig(o);
    rig.Connect();
    TFrmMain& window = *rig.window;
    ASSERT_TRUE(kxtest::waitUntil([&] { return window.Menus().ReadSettings1->isEnabled(); }, 10000));
    window.Menus().ReadSettings1->trigger();
    ASSERT_TRUE(window.Settings().InStep());

    window.Settings().Working.Buzzer = 1;
    window.Menus().WriteSettings1->trigger();
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Message),
              QStringList{"Special: Buzzer Enable was refused; nothing was written before it"});
    EXPECT_FALSE(window.Settings().InStep());

    const TdataM90 before = window.Settings().Working;
    const QString path = kxtest::tempDir() + "/notes.qis";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping list\r\n");
    file.close();
    rig.dialogs.fileNames = {path};
    window.Menus().Open1->trigger();
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Error),
              QStringList{path + ": not a settings file: no line is a setting."});
    EXPECT_TRUE(window.Settings().Working == before);
}

// A file saved from another unit is written with this unit's identity unless the question,
// asked once per file, is answered Yes; every write is read back, and a setting the indicator
// did not keep is named.
TEST(SettingsWindowIdentity, AnotherUnitsFileKeepsThisIdentityAndTheWriteIsReadBack)
{
    kxsim::SimOptions o = ViewerRig::TcpSim();
    o.commandFaults = {kxsim::CommandFault{kxsim::CommandFault::Kind::Forget, "PST1", 0}};
    ViewerRig rig(o);
    rig.Connect();
    TFrmMain& window = *rig.window;
    ASSERT_TRUE(kxtest::waitUntil([&] { return window.Menus().ReadSettings1->isEnabled(); }, 10000));
    window.Menus().ReadSettings1->trigger();
    ASSERT_TRUE(window.Settings().InStep());

    TdataM90 other = window.Settings().Working;
    other.UnitName = "OTHER";
    other.NetworkAddress = 7;
    other.EthHostname = "other-unit";
    other.Buzzer = 1;
    other.UnitSerial = "7654321";
    const QString path = kxtest::tempDir() + "/other.qis";
    SettingsFile::Write(path, SettingsIdentity::FileLines(other));
    rig.dialogs.fileNames = {path};
    window.Menus().Open1->trigger();

    rig.dialogs.answers = {false};
    window.Menus().WriteSettings1->trigger();
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Question),
              QStringList{TFileIdentityQuestion::QuestionText(QByteArray("7654321"), "1234567")});
    kxsim::SettingsStore& store = rig.sim->indicator().settings();
    EXPECT_EQ(store.text("IDN", -1, 0), "KX7300");
    EXPECT_EQ(store.number("ADR", -1, 0), 1);
    EXPECT_EQ(store.text("ETH", -1, 7), "kx7300");
    EXPECT_EQ(store.number("BUZ", -1, 0), 1);
    EXPECT_EQ(window.Settings().Working.UnitName, "KX7300"); // the pages show what was kept
    EXPECT_TRUE(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Warning).isEmpty());
    EXPECT_TRUE(window.Settings().InStep());

    // Asked once: the next write of the same file asks nothing; one the indicator does not
    // keep is named after the read-back, and the settings are not in step.
    window.Settings().Working.HeaderLines[0] = "WEIGH HERE";
    window.Menus().WriteSettings1->trigger();
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Question).size(), 1);
    EXPECT_EQ(
        rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Warning),
        QStringList{"Read back after the write: the indicator does not hold every setting as written.\n\n"
                    "Serial: Header line 1: written PST1,\"WEIGH HERE\", the indicator holds PST1,\"\""});
    EXPECT_FALSE(window.Settings().InStep());
    EXPECT_TRUE(window.Settings().Instrument.HeaderLines[0].isEmpty());

    // Yes writes the file's identity too.
    rig.dialogs.fileNames = {path};
    window.Menus().Open1->trigger();
    rig.dialogs.answers = {true};
    window.Menus().WriteSettings1->trigger();
    EXPECT_EQ(rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Question).size(), 2);
    EXPECT_EQ(store.text("IDN", -1, 0), "OTHER");
    EXPECT_EQ(store.number("ADR", -1, 0), 7);
}

} // namespace
