#pragma once
// Writes what changed in the working record to the indicator: the working record's commands
// less the instrument copy's, less what the indicator already holds of the build settings,
// with the passcode step when build settings change, and "TDD1" to make the indicator keep them.
#include "BatchTransfer.h"
#include "TransactResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TCommandLink;
class TSettingsHistory;
class TSettingsModel;
class TdataM90;
class TSettingsWorkflowHost;

class TWriteSettingsWorkflow
{
public:
    enum class TOutcome {
        Written,        // the changes were written and stored
        NothingToWrite, // nothing differed; stored all the same
        NoSettings,     // nothing read or opened yet: nothing happens
        NotConnected,
        Busy,              // another transaction still waits: nothing sent
        PasscodeCancelled, // nothing written
        PasscodeRefused,   // nothing written
        PasscodeUnknown,   // "PCD?" or the passcode itself got no valid answer: nothing written
        BuildReadFailed,   // nothing written
        TransferFailed,    // the settings before the failing one reached the indicator
        StoreFailed,       // "TDD1" or "PCD" after the settings failed: Failure() says which
        ConnectionLost,    // the line went down; what was confirmed before it is in the copy
        DryRun,            // Changes() holds what would be written; nothing was
        Declined,          // the user did not confirm the changes: nothing sent
        BackupFailed,      // what the indicator held could not be kept: nothing written
    };

    TWriteSettingsWorkflow(TCommandLink& link, TSettingsModel& settings, TSettingsWorkflowHost& host);

    // WriteSettings1Click. A dry run stops after the build read, before the passcode step.
    TOutcome Run(bool dryRun = false);
    // Where a write that changes something first keeps what the indicator holds; none (the
    // default): no backup. With readFirst the indicator's settings are read for it (the
    // window, whose copy may be old); otherwise the instrument copy, read just before, is kept.
    void SetHistory(const TSettingsHistory* history, bool readFirst);
    // The backup the last run made; empty when it made none.
    const QString& Backup() const { return FBackup; }
    // Told the backup's path as soon as it is made, before anything is written.
    std::function<void(const QString& path)> OnBackup;
    // A text for outcomes that are failures; empty otherwise.
    const QString& Failure() const { return FFailure; }
    // What the write could not carry as the record holds it (a text sent without some of its
    // characters); the write goes on without them.
    const QStringList& Notes() const { return FNotes; }
    // The commands written, or that a dry run would write, as the record holds them.
    const QList<QByteArray>& Changes() const { return FChanges; }
    // The same commands as they go on the wire.
    const QList<QByteArray>& Sent() const { return FSent; }

    // Reads the build settings and removes from changes every command the indicator already
    // holds; true when a command is left. False, with changes as they were, when the read
    // did not end with Ok (Failure() then says why).
    bool ReadBuildSettings(QList<QByteArray>& changes);

private:
    bool MakeBackup();
    bool ReadHeld(TdataM90& held);
    bool PasscodeStep();
    bool WriteChanges();
    void WriteFailed();
    void Store(bool alsoLock);
    bool Step(const QByteArray& command);
    QString StoreFailure() const;
    void NoteUnsendable();
    TOutcome Lost();

    TCommandLink& FLink;
    TSettingsModel& FSettings;
    TSettingsWorkflowHost& FHost;
    TBatchTransfer FTransfer;
    QList<QByteArray> FChanges;
    QList<QByteArray> FSent; // FChanges as the wire carries them
    QString FFailure;
    QStringList FNotes;
    const TSettingsHistory* FHistory = nullptr;
    bool FReadFirst = false;
    QString FBackup;
    TOutcome FOutcome = TOutcome::NoSettings;
    // The final transactions: whether a "TDD1" was answered, and the first step that failed.
    bool FStored = false;
    QByteArray FFailedStep;
    TTransactResult FFailedResult = TTransactResult::Answered;
};
