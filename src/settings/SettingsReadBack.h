#pragma once
// The check after a write: every setting read back from the indicator into a record of its
// own and compared with what the write left the working record holding, so a setting the
// indicator took but did not keep (or keeps otherwise) is named, not passed off as written.
#include "SettingsRecord.h"

#include <QString>
#include <QStringList>

class TCommandLink;
class TSettingsModel;
class TSettingsWorkflowHost;

class TSettingsReadBack
{
public:
    // A setting the indicator does not hold as written.
    struct TDifference {
        QString setting;    // as the settings pages name it ("Special: Buzzer Enable")
        QByteArray written; // both commands as the wire carries them
        QByteArray held;
        // "Special: Buzzer Enable: written BUZ1, the indicator holds BUZ0"
        QString Text() const;
    };

    TSettingsReadBack(TCommandLink& link, TSettingsWorkflowHost& host);

    // Reads every setting and compares it with expected. False when the read did not complete
    // (Failure() says why); Differences() is then empty.
    bool Run(const TdataM90& expected);
    const QString& Failure() const { return FFailure; }
    // Every setting that differs.
    const QList<TDifference>& Differences() const { return FDifferences; }
    // What the indicator holds, as read back.
    const TdataM90& Held() const { return FHeld; }

    // Runs the check after a write: the instrument copy becomes what the indicator holds, the
    // working record learns the unit's serial number and version again, and the settings are
    // in step only when nothing differs. False when the read failed.
    bool CheckWrite(TSettingsModel& settings);

    // Reads every setting of the indicator into record, through the host's transfer and
    // nothing else of it (no pages, no status bar). False with failure set when the read did
    // not complete; record is then as it was.
    static bool ReadInto(TCommandLink& link, TSettingsWorkflowHost& host, TdataM90& record, QString& failure);

    // The settings of expected that held does not hold, each named as the settings pages do,
    // with both commands as the wire carries them.
    static QList<TDifference> Compare(const TdataM90& expected, const TdataM90& held);
    // One line for the failure: the names of the settings that differ.
    static QString Summary(const QList<TDifference>& differences);

private:
    TCommandLink& FLink;
    TSettingsWorkflowHost& FHost;
    TdataM90 FHeld;
    QString FFailure;
    QList<TDifference> FDifferences;
};
