#pragma once
// The window's question before it writes a settings file whose identity (unit name, address,
// network identity) is not this unit's: whether the file's identity goes to this unit too.
// Asked once per file opened; No, the default, keeps this unit's own. A settings file names no
// serial number, so a file differs from the unit by the identity it carries.
#include "SettingsRecord.h"
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TCommandLink;
class TSettingsModel;
class TSettingsWorkflowHost;

class TFileIdentityQuestion
{
public:
    TFileIdentityQuestion(TCommandLink& link, TSettingsModel& settings, TSettingsWorkflowHost& host);

    // A settings file was opened into the working record.
    void FileOpened(const QList<QByteArray>& lines);
    // The settings were read: the working record is the unit's own again.
    void SettingsRead() { FPending = false; }

    // Before a write. With a file opened since, reads the unit's settings and, when the file
    // would change this one's identity, asks; No puts this unit's identity into the working
    // record and the pages. False when the write must not go on (the unit could not be read:
    // nothing is known of its identity).
    bool BeforeWrite();
    // What the unit held when BeforeWrite read it (what a backup before the write keeps), once;
    // none when it read nothing.
    std::optional<TdataM90> TakeUnitRead();

    // The question, for the unit of serial unitSerial.
    static QString QuestionText(const QByteArray& unitSerial);

private:
    TCommandLink& FLink;
    TSettingsModel& FSettings;
    TSettingsWorkflowHost& FHost;
    bool FPending = false;
    std::optional<TdataM90> FUnitRead;
};
