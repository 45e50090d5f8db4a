/*
 * Ties the backup history to the main window's writes, restores and menus, and runs the comparison
 * and history boxes. The constructor gives the same FHistory to the write workflow and to the
 * calibration backup, and installs ConfirmWrite as the question before a write. A file is compared
 * by laying its lines over a base record and listing how the result differs from that base. A
 * settings backup is written through the ordinary open and write commands, so it meets the same
 * question.
 */
#include "HistoryWindow.h"

#include "AppPaths.h"
#include "CalibrationBackup.h"
#include "CalibrationPage.h"
#include "CalibrationWiring.h"
#include "CommandLink.h"
#include "DialogService.h"
#include "FrmMain.h"
#include "HistoryDialog.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "SettingsCompareDialog.h"
#include "SettingsFile.h"
#include "SettingsFileActions.h"
#include "SettingsModel.h"
#include "SettingsWindow.h"
#include "WriteSettingsWorkflow.h"
#include "dmViewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace
{

const QString kNothingToChange = QStringLiteral("Nothing to change: the indicator holds these settings");

} // namespace

// The window's settings commands, pages, menus and configuration must exist by now, since they are
// all used here. The history folder is derived from the configuration's file name.
THistoryWindow::THistoryWindow(TFrmMain& window)
    : QObject(&window), FWindow(window),
      FHistory(kx::AppPaths::ForRunningProgram().HistoryFolder(window.Config().FileName()))
{
    TSettingsWindow& settings = window.SettingsCommands();
    settings.WriteWorkflow().SetHistory(&FHistory, true);
    settings.OnConfirmWrite = [this](const TdataM90& held, const TdataM90& working) {
        return ConfirmWrite(held, working);
    };
    window.Pages().CalPage->Backup().SetHistory(&FHistory);
    TMainMenus& menus = window.Menus();
    // An exception must not leave a Qt slot, so both menu commands run inside Guarded.
    connect(menus.CompareWithFile1, &QAction::triggered, this,
            [this] { TFrmMain::Guarded([this] { CompareWithFile1Click(); }); });
    connect(menus.History1, &QAction::triggered, this,
            [this] { TFrmMain::Guarded([this] { History1Click(); }); });
}

bool THistoryWindow::ConfirmWrite(const TdataM90& held, const TdataM90& working)
{
    // With the question switched off nothing is compared, and the write goes on even if the
    // records are equal.
    if (!FWindow.Config().ConfirmWrite())
        return true;
    const QList<TSettingChange> changes = CompareSettings(held, working, FWindow.Config().DecimalPointChar());
    if (changes.isEmpty()) {
        // Nothing the comparison names differs; a write that would still send something goes
        // on, as it does without the question.
        if (held.GetCommands() != working.GetCommands())
            return true;
        kx::dialogs().showMessage(kNothingToChange);
        return false;
    }
    TFrmCompare box(&FWindow);
    return box.Confirm(
        changes.size() == 1
            ? QStringLiteral("This setting will change in the indicator:")
            : QStringLiteral("These %1 settings will change in the indicator:").arg(changes.size()),
        changes);
}

void THistoryWindow::CompareWithFile1Click()
{
    const QString path = kx::dialogs().getOpenFileName(QStringLiteral("Compare with Indicator Setting File"),
                                                       {}, SettingsFile::Filter);
    if (!path.isEmpty())
        CompareFile(path);
}

void THistoryWindow::CompareFile(const QString& path)
{
    // The file is read and checked before the pages are taken, so an error raised by either step
    // leaves the records as they were.
    QList<QByteArray> lines = SettingsFile::Read(path);
    RequireSettingLines(lines, path);
    TSettingsWindow& commands = FWindow.SettingsCommands();
    // The pages as they are now, also what was typed since they were last taken.
    if (commands.SettingsPresent())
        commands.TakeSettings();
    const TSettingsModel& settings = FWindow.Settings();
    // The order matters: the position in this list is the number handed to the comparison below, 0
    // for the working record and 1 for the instrument's. The second is offered only when settings
    // are present and the unit's serial is known.
    QStringList sources{QStringLiteral("Against the settings on the pages")};
    if (commands.SettingsPresent() && !settings.Instrument.UnitSerial.isEmpty())
        sources << QStringLiteral("Against the indicator's settings (%1, as last read)")
                       .arg(QString::fromLatin1(settings.Instrument.UnitSerial));
    const char separator = FWindow.Config().DecimalPointChar();
    TFrmCompare box(&FWindow);
    // The file's lines are laid over the same record they are compared with, so choosing source 1
    // compares Instrument with Instrument as changed by the file. The lambda holds local variables
    // by reference, which is valid because the box runs and ends within this function.
    box.SetSources(QStringLiteral("What %1 would change").arg(QDir::toNativeSeparators(path)), sources,
                   [&](int source) {
                       const TdataM90& base = source == 0 ? settings.Working : settings.Instrument;
                       return CompareSettings(base, WithFileLines(base, lines), separator);
                   });
    box.exec();
}

void THistoryWindow::History1Click()
{
    TFrmHistory box(FHistory, &FWindow);
    // Asked through the link at each call, so the answer follows a connection that changes while
    // the box is open.
    box.CanWrite = [this] { return FWindow.Link().Connected(); };
    // Guarded sits inside the callbacks so that an error in a comparison or a write is shown there
    // and does not unwind through the history box.
    box.OnCompare = [this](const TSettingsHistory::TBackup& backup) {
        TFrmMain::Guarded([&] { CompareFile(backup.path); });
    };
    box.OnWrite = [this](const TSettingsHistory::TBackup& backup) {
        TFrmMain::Guarded([&] { WriteBackup(backup); });
    };
    box.Refresh();
    box.exec();
}

// An ordinary write of the file: a settings backup opens into the pages as Open does and is
// written as Write Settings writes (asking first, and backing up what the indicator holds);
// a calibration backup is restored as Restore calibration restores.
void THistoryWindow::WriteBackup(const TSettingsHistory::TBackup& backup)
{
    // A calibration backup returns here and never passes through the settings pages.
    if (backup.kind == TSettingsHistory::TKind::Calibration) {
        FWindow.Pages().CalPage->Backup().Restore(backup.path);
        return;
    }
    TSettingsWindow& commands = FWindow.SettingsCommands();
    // The write depends on the open having succeeded; otherwise it would send whatever the pages
    // held before instead of the backup.
    if (commands.FileActions().OpenFile(backup.path))
        commands.WriteSettings1Click();
}
