#pragma once
// The window's question before it writes a settings file that another unit was saved from:
// whether the file's identity (unit name, address, network identity) goes to this unit too.
// Asked once per file opened; No, the default, keeps this unit's own.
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

    // Before a write. With a file opened since, reads the unit's settings and, when the file is
    // another unit's and would change this one's identity, asks; No puts this unit's identity
    // into the working record and the pages. False when the write must not go on (the unit
    // could not be read: nothing is known of its identity).
    bool BeforeWrite();

    // The question, for the unit of serial unitSerial and a file of fileSerial (none: the file
    // does not say).
    static QString QuestionText(const std::optional<QByteArray>& fileSerial, const QByteArray& unitSerial);

private:
    TCommandLink& FLink;
    TSettingsModel& FSettings;
    TSettingsWorkflowHost& FHost;
    bool FPending = false;
    std::optional<QByteArray> FFileSerial;
};
