#include "FileIdentityQuestion.h"

#include "CommandLink.h"
#include "DialogService.h"
#include "SettingsIdentity.h"
#include "SettingsModel.h"
#include "SettingsReadBack.h"
#include "SettingsWorkflowHost.h"

TFileIdentityQuestion::TFileIdentityQuestion(TCommandLink& link, TSettingsModel& settings,
                                             TSettingsWorkflowHost& host)
    : FLink(link), FSettings(settings), FHost(host)
{
}

void TFileIdentityQuestion::FileOpened(const QList<QByteArray>& lines)
{
    FPending = true;
    FFileSerial = SettingsIdentity::FileSerial(lines);
}

bool TFileIdentityQuestion::BeforeWrite()
{
    // The write itself says what is missing (no settings, no connection).
    if (!FPending || !FHost.SettingsPresent() || !FLink.Connected())
        return true;
    FHost.TakeSettings();
    TdataM90 unit;
    QString failure;
    if (!TSettingsReadBack::ReadInto(FLink, FHost, unit, failure)) {
        FHost.Inform(
            QStringLiteral("Reading the indicator's identity failed: %1; nothing written").arg(failure));
        return false;
    }
    FPending = false;
    if (!SettingsIdentity::FromAnotherUnit(FFileSerial, unit.UnitSerial) ||
        !SettingsIdentity::Differs(FSettings.Working, unit))
        return true;
    if (kx::dialogs().askYesNoDefaultNo(QuestionText(FFileSerial, unit.UnitSerial)))
        return true;
    SettingsIdentity::Keep(FSettings.Working, unit);
    FHost.ShowSettings();
    FSettings.NotifyChanged();
    return true;
}

QString TFileIdentityQuestion::QuestionText(const std::optional<QByteArray>& fileSerial,
                                            const QByteArray& unitSerial)
{
    const QString from = fileSerial ? QStringLiteral("is from the indicator with serial number %1")
                                          .arg(QString::fromLatin1(*fileSerial))
                                    : QStringLiteral("does not say which indicator it is from");
    return QStringLiteral("This settings file %1. Write its identity (%2) to %3 too?\n\n"
                          "No writes the other settings and keeps this indicator's own identity.")
        .arg(from, SettingsIdentity::Names(), QString::fromLatin1(unitSerial));
}
