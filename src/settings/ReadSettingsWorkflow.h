#pragma once
// Reads the indicator's whole configuration into both settings records. The main window's
// Read Settings, the calibration actions after they succeed and the command line run it.
#include "BatchTransfer.h"

#include <QString>

class TCommandLink;
class TSettingsModel;
class TSettingsWorkflowHost;

class TReadSettingsWorkflow
{
public:
    TReadSettingsWorkflow(TCommandLink& link, TSettingsModel& settings, TSettingsWorkflowHost& host);

    // ReadSettings1Click: true when every setting was read; then both records hold the replies.
    // On failure neither record changes and Failure() says why ("Instrument Not Connected",
    // "Instrument Not Responding", "Cancelled", a setting whose reply could not be read).
    bool Run();
    const QString& Failure() const { return FFailure; }
    // The queries sent and the replies collected by the last run.
    const TBatchTransfer& Transfer() const { return FTransfer; }

private:
    bool AllRepliesRead(const QList<QByteArray>& queries);

    TCommandLink& FLink;
    TSettingsModel& FSettings;
    TSettingsWorkflowHost& FHost;
    TBatchTransfer FTransfer;
    QString FFailure;
};

// The failure text of a transfer that did not end with Ok; a refused command is named.
QString TransferFailure(const TBatchTransfer& transfer);
// The failure text for the first reply of a full read that does not read for its query
// ("Build: Units could not be read: ..."); empty when every reply reads.
QString UnreadReplyFailure(const QList<QByteArray>& queries, const QList<QByteArray>& replies);
