#include "LogSampler.h"

#include "Clock.h"
#include "CommandLink.h"
#include "DialogService.h"
#include "SettingsLists.h"
#include "SettingsRecord.h"

#include <QCursor>
#include <QGuiApplication>

namespace
{

constexpr int FirstUnloggable = 7; // Output 5: the first signal only the IO word carries
constexpr int DualRange = 1;
constexpr int DualInterval = 2;

int PowerOfTen(int n)
{
    int p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The hourglass while the output format is chosen; nothing without a window.
struct WaitCursor {
    const bool shown = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    WaitCursor()
    {
        if (shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (shown)
            QGuiApplication::restoreOverrideCursor();
    }
};

} // namespace

TLogSampler::TLogSampler(TCommandLink& link, TLogChart& chart) : FLink(link), FChart(chart) {}

void TLogSampler::Start()
{
    FChart.ClearPoints();
    FChart.Store.WeightDecimals = 0;
    PrepareChart(true);
    FChart.WeightInLegend = true;
    ChooseOutputFormat();
    WarnUnloggableOutputs();
    FLogStartMs = kx::clock().steadyMs();
    FLastReplyTime = -1;
    SetLogMode(Choices ? Choices().GetLogMode() : lgContinuous);
    if (FLogMode == lgContinuous && !FLink.PollingSuspended)
        FLink.SendCommand("MSV?,0;");
}

void TLogSampler::Stop()
{
    if (FLogMode == lgContinuous)
        FLink.SendCommand("STP;");
    SetLogMode(lgStopped);
}

QByteArray TLogSampler::PollCommand() const
{
    return FLogMode == lgPolled ? TCommandLink::AddressPrefix(FLink.UnitAddress) + "MSV?;" : QByteArray();
}

void TLogSampler::Disconnected()
{
    SetLogMode(lgStopped);
}

void TLogSampler::SetLogMode(TLogMode mode)
{
    FLogMode = mode;
    if (OnLogModeChanged)
        OnLogModeChanged();
}

void TLogSampler::ChooseOutputFormat()
{
    WaitCursor hourglass;
    const QByteArray prefix = TCommandLink::AddressPrefix(FLink.UnitAddress);
    FHasIOWord = FLink.Transact(prefix + "COF12;", false, &TCommandLink::AckReply);
    if (!FHasIOWord)
        FLink.Transact(prefix + "COF11;", false, &TCommandLink::CheckedAckReply);
}

QString TLogSampler::UnloggableOutputsText(const TLogChannels& channels)
{
    QString names;
    for (const TLoggingInfo& c : channels) {
        if (c.Signal() >= FirstUnloggable)
            names += QStringLiteral("Digital %1: %2, ").arg(c.Channel() + 1).arg(QLatin1String(c.Title()));
    }
    if (names.isEmpty())
        return {};
    return QStringLiteral("Your indicator doesn't support COF12, therefore the following IOs cannot be logged: ") +
           names + QStringLiteral(". To log IOs 5 to 8 please upgrade the indicator to R60u or above.");
}

void TLogSampler::WarnUnloggableOutputs()
{
    if (FHasIOWord)
        return;
    const QString text = UnloggableOutputsText(FChart.Channels);
    if (!text.isEmpty())
        kx::dialogs().showWarning(text);
}

void TLogSampler::ScheduleNextSample(qint64 nowMs)
{
    if (FLogMode == lgPolled)
        FNextSampleDueMs = nowMs + FSamplePeriodMs;
}

void TLogSampler::PrepareChart(bool full)
{
    if (full && Settings) {
        const TdataM90& s = Settings();
        const int places = qBound(0, s.DecimalPoint, 5);
        FWeightDivisor = PowerOfTen(places) * (s.HighResolution ? 10 : 1);
        FChart.Store.WeightDecimals = qMax(FChart.Store.WeightDecimals, places + (s.HighResolution ? 1 : 0));
        const qint32 capacity =
            s.WeighMode == DualRange || s.WeighMode == DualInterval ? s.FullScale2 : s.FullScale1;
        const double top = static_cast<double>(capacity) / PowerOfTen(places);
        if (top > 0)
            FChart.SetAxisRange(caWeight, -top, top);
        const auto& units = SettingsLists::Units();
        FChart.UnitsName = s.Units >= 0 && s.Units < units.size() ? units[s.Units] : QByteArray();
        const TLogChoices choices = Choices ? Choices() : TLogChoices{};
        FSamplePeriodMs = choices.GetSamplePeriodMs();
        ScheduleNextSample(kx::clock().steadyMs());
        for (TLoggingInfo& c : FChart.Channels)
            c.SetSignal(choices.GetSignal(c.Channel()));
        const double period = FSamplePeriodMs != 0 ? FSamplePeriodMs / 1000.0
                              : s.SyncFilter > 0   ? 1.0 / s.SyncFilter
                                                   : 0.01;
        FChart.SetAxisRange(caTime, 0, period < 0.1 ? 10 : period * 100);
        FScrollStep = FChart.TimeAxis.Max / 2;
    }
    FChart.RecomputeSteps();
}

void TLogSampler::HandleLogSample(const QByteArray& reply)
{
    if (FLogMode == lgStopped)
        return;
    FParser.Parse(reply, false, false);
    qint32 weight = 0, units = 0, status = 0, io = 0;
    if (!FParser.GetInteger(0, weight, -999999, 999999) || !FParser.GetInteger(1, units, 0, 32) ||
        !FParser.GetInteger(2, status, 0, 999) || (FHasIOWord && !FParser.GetInteger(3, io, 0, 999)))
        return;
    const qint64 nowMs = kx::clock().steadyMs();
    const double t = static_cast<double>(nowMs - FLogStartMs) / 1000.0;
    FLastReplyTime = t;
    if (FLogMode != lgContinuous && nowMs < FNextSampleDueMs)
        return;
    ScheduleNextSample(nowMs);
    TAxisRange& time = FChart.TimeAxis;
    if (t > time.Max && !FChart.Zoomed && !FChart.ChartPanned)
        FChart.SetAxisRange(caTime, time.Min + FScrollStep, time.Max + FScrollStep);
    TSampleStore& store = FChart.Store;
    if (!store.Empty() && t > store.Time(store.Count() - 1))
        store.SpreadEqualTimes();
    store.Add(t, static_cast<double>(weight) / FWeightDivisor,
              ChannelStates(FChart.Channels, FHasIOWord, status, io));
    if (FChart.OnSampleAdded)
        FChart.OnSampleAdded(t);
}
