// The window's backups and its question before a write, against the simulator: the list of
// changes stays open while the window's timers run, Cancel writes nothing, and a write whose
// backup cannot be made writes nothing.
#include "CommandLink.h"
#include "HistoryDialog.h"
#include "Indicator.h"
#include "MainMenus.h"
#include "SettingsCompareDialog.h"
#include "SettingsModel.h"
#include "SettingsStore.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerRig.h"
#include "dmViewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

using Shown = kxtest::ScriptedDialogs::Shown;

QStringList Backups(const ViewerRig& rig)
{
    return QDir(rig.dir + "/history/1234567").entryList(QDir::Files);
}

void ReadSettings(ViewerRig& rig)
{
    rig.Connect();
    ASSERT_TRUE(kxtest::waitUntil([&] { return rig.window->Menus().ReadSettings1->isEnabled(); }, 10000));
    rig.window->Menus().ReadSettings1->trigger();
    ASSERT_TRUE(rig.window->Settings().InStep());
}

// The question is a real modal box: while it is open the window's ticks go on; Cancel sends
// nothing at all, Write makes the backup and then writes.
TEST(HistoryWindow, TheChangesAreShownBeforeAWriteAndCancelWritesNothing)
{
    ViewerRig rig;
    ReadSettings(rig);
    rig.dat->SetConfirmWrite(true);
    TFrmMain& window = *rig.window;
    window.Settings().Working.Units = 3;

    QStringList rows;
    int ticksAtOpen = -1, ticksAtClose = -1;
    QPushButton* TFrmCompare::*answer = &TFrmCompare::BtnCancel;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<TFrmCompare*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (ticksAtOpen < 0) {
            ticksAtOpen = rig.ticks;
            rows.clear();
            for (int i = 0; i < box->LvChanges->topLevelItemCount(); ++i)
                for (int column = 0; column < 4; ++column)
                    rows << box->LvChanges->topLevelItem(i)->text(column);
        } else if (rig.ticks > ticksAtOpen + 20) {
            ticksAtClose = rig.ticks;
            (box->*answer)->click();
        }
    });
    poll.start(20);

    const qsizetype before = rig.sent.size();
    window.Menus().WriteSettings1->trigger();
    EXPECT_EQ(rows, (QStringList{"Build", "Units", "kg", "lb"}));
    EXPECT_GT(ticksAtClose, ticksAtOpen + 20) << "the timers ran while the box was open";
    for (const QByteArray& c : rig.SentFrom(int(before)))
        EXPECT_TRUE(c == "FPL?;" || c.endsWith("ESR?;")) << c.constData(); // only the polls
    EXPECT_TRUE(Backups(rig).isEmpty());
    EXPECT_EQ(*rig.sim->indicator().settings().query("ENU", {}), "2");

    ticksAtOpen = -1;
    answer = &TFrmCompare::BtnWrite;
    window.Menus().WriteSettings1->trigger();
    EXPECT_EQ(*rig.sim->indicator().settings().query("ENU", {}), "3");
    ASSERT_EQ(Backups(rig).size(), 1);
    QFile backup(rig.dir + "/history/1234567/" + Backups(rig)[0]);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_TRUE(backup.readAll().contains("\r\nENU2\r\n"));
    EXPECT_TRUE(window.Settings().InStep());

    // Nothing left to change: said so, and nothing is sent.
    const qsizetype after = rig.sent.size();
    rig.dialogs.clear();
    window.Menus().WriteSettings1->trigger();
    EXPECT_EQ(rig.dialogs.texts(Shown::Message),
              QStringList{"Nothing to change: the indicator holds these settings"});
    for (const QByteArray& c : rig.SentFrom(int(after)))
        EXPECT_TRUE(c == "FPL?;" || c.endsWith("ESR?;")) << c.constData();
}

// A write reads what the indicator holds and keeps it first; when that fails, nothing is
// written and the box says why.
TEST(HistoryWindow, AWriteWhoseBackupFailsWritesNothing)
{
    using Kind = kxsim::CommandFault::Kind;
    const struct {
        const char* name;
        QList<kxsim::CommandFault> faults;
        bool blockFolder;
        QString failure;
    } cases[] = {
        {"read refused",
         {{Kind::Refuse, "ENU?", 0}},
         false,
         "No backup of the indicator's settings could be made (Instrument Not Responding: the indicator "
         "refused ENU?"},
        {"read unanswered",
         {{Kind::Ignore, "ENU?", 0}},
         false,
         "No backup of the indicator's settings could be made (Instrument Not Responding)"},
        {"folder not writable", {}, true, "No backup of the indicator's settings could be made (the folder "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kxsim::SimOptions o = ViewerRig::TcpSim();
        o.commandFaults = c.faults;
        ViewerRig rig(o);
        if (c.blockFolder) {
            QFile blocker(rig.dir + "/history");
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        rig.Connect();
        ASSERT_TRUE(kxtest::waitUntil([&] { return rig.window->Menus().ReadSettings1->isEnabled(); }, 10000));
        // Settings opened from a file: the indicator's own are never read before the write.
        const QString file = rig.dir + "/lb.qis";
        QFile lb(file);
        ASSERT_TRUE(lb.open(QIODevice::WriteOnly));
        lb.write("ENU3\r\n");
        lb.close();
        rig.dialogs.fileNames = {file};
        rig.window->Menus().Open1->trigger();

        const qsizetype before = rig.sent.size();
        rig.window->Menus().WriteSettings1->trigger();
        const QStringList messages = rig.dialogs.texts(Shown::Message);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().startsWith(c.failure)) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().endsWith(": nothing written")) << messages.last().toStdString();
        for (const QByteArray& command : rig.SentFrom(int(before)))
            EXPECT_FALSE(command.startsWith("ENU3") || command.startsWith("TDD")) << command.constData();
        EXPECT_EQ(*rig.sim->indicator().settings().query("ENU", {}), "2");
    }
}

// Compare with File: the file against the settings on the pages, or against the indicator's
// as last read, chosen in the box.
TEST(HistoryWindow, CompareWithFileSetsTheFileAgainstThePagesOrTheIndicator)
{
    ViewerRig rig;
    ReadSettings(rig);
    TFrmMain& window = *rig.window;
    window.Settings().Working.Units = 1; // g on the pages, kg in the indicator
    const QString path = rig.dir + "/lb.qis";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ENU3\r\n");
    file.close();

    QList<QStringList> shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<TFrmCompare*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QStringList rows;
        for (int i = 0; i < box->LvChanges->topLevelItemCount(); ++i)
            rows << box->LvChanges->topLevelItem(i)->text(1) + ": " +
                        box->LvChanges->topLevelItem(i)->text(2) + " -> " +
                        box->LvChanges->topLevelItem(i)->text(3);
        shown << rows;
        if (box->CBxAgainst->currentIndex() + 1 < box->CBxAgainst->count())
            box->CBxAgainst->setCurrentIndex(box->CBxAgainst->currentIndex() + 1);
        else
            box->BtnClose->click();
    });
    poll.start(20);
    rig.dialogs.fileNames = {path};
    window.Menus().CompareWithFile1->trigger();
    EXPECT_EQ(shown, (QList<QStringList>{{"Units: g -> lb"}, {"Units: kg -> lb"}}));
    EXPECT_EQ(window.Settings().Working.Units, 1) << "comparing changes nothing";
}

// History, Write to indicator: an ordinary write of the backup's file, which keeps a backup of
// its own first.
TEST(HistoryWindow, WritingABackupIsAnOrdinaryWriteWithItsOwnBackup)
{
    ViewerRig rig;
    ReadSettings(rig);
    ASSERT_TRUE(QDir().mkpath(rig.dir + "/history/1234567"));
    QFile old(rig.dir + "/history/1234567/2026-01-02T03-04-05.qis");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ENU3\r\nBUZ1\r\n");
    old.close();

    QStringList listed;
    bool written = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<TFrmHistory*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!written) {
            written = true; // the write's own loops turn this timer too
            for (int i = 0; i < box->LvBackups->topLevelItemCount(); ++i)
                listed << box->LvBackups->topLevelItem(i)->text(0) + " " +
                              box->LvBackups->topLevelItem(i)->text(1);
            box->BtnWrite->click(); // runs the write inside the box's loop
            listed << QString::number(box->LvBackups->topLevelItemCount());
        } else {
            box->BtnClose->click();
        }
    });
    poll.start(20);
    rig.window->Menus().History1->trigger();
    EXPECT_EQ(listed, (QStringList{"2026-01-02 03:04:05 settings", "2"}));
    EXPECT_EQ(*rig.sim->indicator().settings().query("ENU", {}), "3");
    EXPECT_EQ(*rig.sim->indicator().settings().query("BUZ", {}), "1");
    EXPECT_EQ(Backups(rig).size(), 2);
}

} // namespace
