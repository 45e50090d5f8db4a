#pragma once
// What the settings workflows need from whoever runs them: the main window (the transfer
// dialog, the passcode dialog, the pages) or the command line (progress on standard error,
// the passcode from an option, no pages). Every hook but the first two may do nothing.
#include "BatchTransfer.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class TdataM90;

class TSettingsWorkflowHost
{
public:
    virtual ~TSettingsWorkflowHost() = default;

    // Shows the transfer while it runs and returns how it ended.
    virtual TBatchTransfer::TResult RunTransfer(TBatchTransfer& transfer, const QString& caption) = 0;
    // The passcode the user typed or gave; none when it was cancelled or is not known.
    virtual std::optional<QByteArray> AskPasscode() = 0;

    // Blanks the Display page's LCD while a transfer runs.
    virtual void BlankDisplay() {}
    // Takes the settings pages into the working record; throws kx::ViewerError on a value
    // that cannot be taken.
    virtual void TakeSettings() {}
    // Fills the settings pages from the working record.
    virtual void ShowSettings() {}
    // Settings have been read or opened: the pages that need them become visible.
    virtual void SettingsArrived() {}
    // Whether settings have been read or opened since the last connect or disconnect.
    virtual bool SettingsPresent() const { return true; }
    virtual void UpdateStatusText() {}
    // The hourglass around the final transactions of a write.
    virtual void SetBusy(bool) {}
    // Tells the user how a workflow went where the link's own boxes said nothing: a transfer
    // that broke off, a reply that could not be read, a text a write could not carry whole.
    // The command line prints the workflow's Failure() and Notes() itself.
    virtual void Inform(const QString&) {}
    // Before a write sends anything: what will change, from the indicator's copy to the
    // working record, for the user to confirm; false sends nothing.
    virtual bool ConfirmWrite(const TdataM90& /*held*/, const TdataM90& /*working*/) { return true; }
    // Before writing a settings file that carries another unit's identity: whether that
    // identity goes to this unit too, asked with question. No, the default, keeps its own.
    virtual bool WriteOtherIdentity(const QString& /*question*/) { return false; }

    // Rescales the logging chart from the working record after a read or an open.
    std::function<void()> PrepareChart;
};
