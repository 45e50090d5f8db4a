#pragma once
// THistoryWindow: the main window's backups and comparisons. Every write of the settings and
// every restore of the calibration first keeps what the indicator holds in the unit's
// history; Write Settings shows what it will change and asks (unless the options say not
// to); the Instrument menu's "Compare with File..." and "History..." show the differences
// and the backups.
#include "SettingsDiff.h"
#include "SettingsHistory.h"

#include <QObject>

class TFrmMain;
class TdataM90;

class THistoryWindow : public QObject
{
    Q_OBJECT
public:
    explicit THistoryWindow(TFrmMain& window);

    const TSettingsHistory& History() const { return FHistory; }

    // The question before a write: the changes from held to working, Write or Cancel; with
    // nothing to change, says so and writes nothing. True to write.
    bool ConfirmWrite(const TdataM90& held, const TdataM90& working);
    // "Compare with File...": asks for a settings file and shows it against the records.
    void CompareWithFile1Click();
    void CompareFile(const QString& path);
    // "History...".
    void History1Click();

private:
    void WriteBackup(const TSettingsHistory::TBackup& backup);

    TFrmMain& FWindow;
    TSettingsHistory FHistory;
};
