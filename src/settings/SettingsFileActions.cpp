/*
 * Opens and saves settings files for the menu. Opening checks the lines, asks a connected
 * indicator for its protected port, then fills the working settings and refreshes the host; saving
 * first takes the edits from the pages.
 */
#include "SettingsFileActions.h"

#include "CommandLink.h"
#include "CommandTable.h"
#include "DialogService.h"
#include "SettingsFile.h"
#include "SettingsIdentity.h"
#include "SettingsModel.h"
#include "SettingsWorkflow.h"
#include "SettingsWorkflowHost.h"
#include "ViewerError.h"

void RequireSettingLines(const QList<QByteArray>& lines, const QString& name)
{
    // Tried on a scratch record, so a refused file leaves the working settings untouched.
    TdataM90 scratch;
    if (scratch.ApplyLines(lines) == 0)
        throw kx::ViewerError(QStringLiteral("%1: not a settings file: no line is a setting").arg(name));
}

TSettingsFileActions::TSettingsFileActions(TCommandLink& link, TSettingsModel& settings,
                                           TSettingsWorkflowHost& host)
    : FLink(link), FSettings(settings), FHost(host)
{
}

void TSettingsFileActions::Open1Click()
{
    const QString path = kx::dialogs().getOpenFileName(SettingsFile::OpenTitle, {}, SettingsFile::Filter);
    if (!path.isEmpty())
        OpenFile(path);
}

void TSettingsFileActions::Save1Click()
{
    const QString path = SettingsFile::WithExtension(
        kx::dialogs().getSaveFileName(SettingsFile::SaveTitle, {}, SettingsFile::Filter));
    if (!path.isEmpty())
        SaveFile(path);
}

bool TSettingsFileActions::OpenFile(const QString& path)
{
    const QList<QByteArray> lines = SettingsFile::Read(path);
    RequireSettingLines(lines, path);
    return OpenLines(lines);
}

bool TSettingsFileActions::OpenLines(const QList<QByteArray>& lines)
{
    // Asked before any line is applied: if the query fails, the settings stay as they were and the
    // caller gets false.
    if (FLink.Connected() && !AskProtectedPort())
        return false;
    FSettings.Working.ApplyLines(lines);
    if (FHost.PrepareChart)
        FHost.PrepareChart();
    FHost.ShowSettings();
    FHost.SettingsArrived();
    // A file carries no identity: the status bar shows none until settings are read again.
    FSettings.Working.UnitSerial.clear();
    // The values now come from the file and not from the indicator.
    FSettings.SetInStep(false);
    FHost.UpdateStatusText();
    if (OnOpened)
        OnOpened(lines);
    return true;
}

// The indicator names the port this program reaches it through, which the Serial page locks.
bool TSettingsFileActions::AskProtectedPort()
{
    // Polling stays suspended until this method returns, so the query has the link to itself.
    const TPollingSuspended quiet(FLink);
    FLink.WaitTicks(FLink.ResponseTimeout());
    QObject asking; // the subscription lasts for this query only
    // The reply delivers the port through this signal, so it is connected before Transact sends
    // the query.
    QObject::connect(&FLink, &TCommandLink::ProtectedPort, &asking,
                     [this](int port) { FSettings.Working.SetProtectedPort(port); });
    return FLink.Transact(kx::Query(kx::Cmd::WFP), false, &TCommandLink::WfpReply,
                          kx::Mnemonic(kx::Cmd::WFP));
}

void TSettingsFileActions::SaveFile(const QString& path)
{
    // Without this, edits still on the pages would be absent from the file.
    FHost.TakeSettings();
    SettingsFile::Write(path, SettingsIdentity::FileLines(FSettings.Working));
}
