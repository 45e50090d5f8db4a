#pragma once
// Writes what changed in the working record to the indicator: the working record's commands
// less the instrument copy's, less what the indicator already holds of the build settings,
// with the passcode step when build settings change, and "TDD1" to make the indicator keep them.
#include "BatchTransfer.h"

#include <QList>
#include <QString>

class TCommandLink;
class TSettingsModel;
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
        BuildReadFailed,   // nothing written
        TransferFailed,    // part may have reached the indicator
        DryRun,            // Changes() holds what would be written; nothing was
    };

    TWriteSettingsWorkflow(TCommandLink& link, TSettingsModel& settings, TSettingsWorkflowHost& host);

    // WriteSettings1Click. A dry run stops after the build read, before the passcode step.
    TOutcome Run(bool dryRun = false);
    // A text for outcomes that are failures; empty otherwise.
    const QString& Failure() const { return FFailure; }
    // The commands written, or that a dry run would write.
    const QList<QByteArray>& Changes() const { return FChanges; }

    // Reads the build settings and removes from changes every command the indicator already
    // holds; true when a command is left. False, with changes as they were, when the read
    // did not end with Ok (Failure() then says why).
    bool ReadBuildSettings(QList<QByteArray>& changes);

private:
    bool PasscodeStep();
    bool WriteChanges();
    void Store(bool alsoLock);

    TCommandLink& FLink;
    TSettingsModel& FSettings;
    TSettingsWorkflowHost& FHost;
    TBatchTransfer FTransfer;
    QList<QByteArray> FChanges;
    QString FFailure;
    TOutcome FOutcome = TOutcome::NoSettings;
};
