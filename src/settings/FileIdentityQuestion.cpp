/*
 * Settles, before a write, whether the identity in an opened settings file goes to the connected
 * indicator. FileOpened arms the question through FPending; BeforeWrite then reads the unit,
 * compares the two records and lets the host ask. The record it read waits in FUnitRead until
 * TakeUnitRead collects it.
 */
#include "FileIdentityQuestion.h"

#include "CommandLink.h"
#include "SettingsIdentity.h"
#include "SettingsModel.h"
#include "SettingsReadBack.h"
#include "SettingsWorkflowHost.h"

TFileIdentityQuestion::TFileIdentityQuestion(TCommandLink& link, TSettingsModel& settings,
                                             TSettingsWorkflowHost& host)
    : FLink(link), FSettings(settings), FHost(host)
{
}

void TFileIdentityQuestion::FileOpened(const QList<QByteArray>&)
{
    FPending = true;
}

std::optional<TdataM90> TFileIdentityQuestion::TakeUnitRead()
{
    // Swapping with an empty optional hands the record out once; a second call without a new read
    // gets none.
    std::optional<TdataM90> unit;
    unit.swap(FUnitRead);
    return unit;
}

bool TFileIdentityQuestion::BeforeWrite()
{
    // The write itself says what is missing (no settings, no connection).
    if (!FPending || !FHost.SettingsPresent() || !FLink.Connected())
        return true;
    FHost.TakeSettings();
    // Emptied before the read, so a failed one cannot leave an earlier record to be collected.
    FUnitRead.reset();
    TdataM90 unit;
    QString failure;
    if (!TSettingsReadBack::ReadInto(FLink, FHost, unit, failure)) {
        FHost.Inform(
            QStringLiteral("Reading the indicator's settings before the write failed (%1): nothing written")
                .arg(failure));
        // FPending is still set here, so the next attempt reads the unit again.
        return false;
    }
    FPending = false;
    FUnitRead = unit;
    if (!SettingsIdentity::Differs(FSettings.Working, unit))
        return true;
    if (FHost.WriteOtherIdentity(QuestionText(unit.UnitSerial)))
        return true;
    SettingsIdentity::Keep(FSettings.Working, unit);
    FHost.ShowSettings();
    FSettings.NotifyChanged();
    return true;
}

QString TFileIdentityQuestion::QuestionText(const QByteArray& unitSerial)
{
    return QStringLiteral("The identity in this settings file (%1) is not that of the indicator %2. "
                          "Write it to %2 too?\n\n"
                          "No writes the other settings and keeps this indicator's own identity.")
        .arg(SettingsIdentity::Names(), QString::fromLatin1(unitSerial));
}
