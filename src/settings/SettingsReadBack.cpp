#include "SettingsReadBack.h"

#include "ReadSettingsWorkflow.h"
#include "SettingNames.h"
#include "SettingsModel.h"
#include "SettingsWorkflowHost.h"

#include <QSet>

namespace
{

// The read of the check shows its transfer as every read does, and touches neither the pages
// nor the status bar: what it reads goes into a record of its own.
class TReadBackHost final : public TSettingsWorkflowHost
{
public:
    explicit TReadBackHost(TSettingsWorkflowHost& host) : FHost(host) {}
    TBatchTransfer::TResult RunTransfer(TBatchTransfer& transfer, const QString& caption) override
    {
        return FHost.RunTransfer(transfer, caption);
    }
    std::optional<QByteArray> AskPasscode() override { return std::nullopt; }
    void BlankDisplay() override { FHost.BlankDisplay(); }

private:
    TSettingsWorkflowHost& FHost;
};

} // namespace

QString TSettingsReadBack::TDifference::Text() const
{
    return QStringLiteral("%1: written %2, the indicator holds %3")
        .arg(setting, QString::fromLatin1(written), QString::fromLatin1(held));
}

TSettingsReadBack::TSettingsReadBack(TCommandLink& link, TSettingsWorkflowHost& host)
    : FLink(link), FHost(host)
{
}

bool TSettingsReadBack::Run(const TdataM90& expected)
{
    FFailure.clear();
    FDifferences.clear();
    QString failure;
    if (!ReadInto(FLink, FHost, FHeld, failure)) {
        FFailure = QStringLiteral("Reading the settings back failed: %1").arg(failure);
        return false;
    }
    FDifferences = Compare(expected, FHeld);
    return true;
}

bool TSettingsReadBack::ReadInto(TCommandLink& link, TSettingsWorkflowHost& host, TdataM90& record,
                                 QString& failure)
{
    TSettingsModel scratch;
    TReadBackHost readHost(host);
    TReadSettingsWorkflow read(link, scratch, readHost);
    if (!read.Run()) {
        failure = read.Failure();
        return false;
    }
    record = scratch.Instrument;
    return true;
}

bool TSettingsReadBack::CheckWrite(TSettingsModel& settings)
{
    if (!Run(settings.Working))
        return false;
    // The next write sends again what the indicator did not keep.
    settings.Instrument = FHeld;
    // Read again: the unit is known once more (an opened file had cleared it).
    settings.Working.UnitSerial = FHeld.UnitSerial;
    settings.Working.UnitVersion = FHeld.UnitVersion;
    settings.SetInStep(FDifferences.isEmpty());
    return true;
}

QList<TSettingsReadBack::TDifference> TSettingsReadBack::Compare(const TdataM90& expected,
                                                                 const TdataM90& held)
{
    const QList<QByteArray> want = expected.GetCommands();
    const QList<QByteArray> have = held.GetCommands();
    QList<TDifference> differences;
    QSet<QByteArray> named; // the auto format is written twice, and named once
    for (qsizetype i = 0; i < want.size() && i < have.size(); ++i) {
        const QByteArray sent = TdataM90::SendableCommand(want[i]);
        const QByteArray kept = TdataM90::SendableCommand(have[i]);
        if (sent == kept || named.contains(sent))
            continue;
        named.insert(sent);
        differences.append({SettingNames::SettingName(want[i]), sent, kept});
    }
    return differences;
}

QString TSettingsReadBack::Summary(const QList<TDifference>& differences)
{
    QStringList settings;
    for (const TDifference& difference : differences)
        settings << difference.setting;
    return QStringLiteral("the indicator does not hold what was written: %1")
        .arg(settings.join(QLatin1String("; ")));
}
