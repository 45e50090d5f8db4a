/*
 * Runs a log from its start to its stop and feeds the chart in between. Start scales the chart,
 * agrees on a sample format with the indicator and sets up the triggers; from then on replies
 * enter at HandleLogSample, get their time from the local clock, pass through the triggers and end
 * in the chart's store. FLogMode gates all of this: while it is lgStopped, replies are dropped and
 * no gap or stop is noted. Event and sample times are seconds since FLogStartMs, and silence is
 * measured from FLastValidMs.
 */
#include "LogSampler.h"

#include "Clock.h"
#include "CommandLink.h"
#include "CommandTable.h"
#include "Instrument.h"
#include "SettingsLists.h"
#include "SettingsRecord.h"

#include <algorithm>

namespace
{

constexpr int FirstUnloggable = 7; // Output 5: the first signal only the IO word carries
constexpr int DualRange = 1;
constexpr int DualInterval = 2;
constexpr int SteadyBit = 2; // of the status word: the weight is at rest
constexpr int TimeDecimals = 3;
// The sample formats: with the IO word after the status, and without it.
constexpr int WithIOWordFormat = 12;
constexpr int WithoutIOWordFormat = 11;

// Samples one after the other until the stop.
QByteArray ContinuousSamples()
{
    return kx::Query(kx::Cmd::MSV, "", 0);
}

// Gives 1 for zero or less. The callers clamp n to 0..5, which keeps the product well inside an
// int.
int PowerOfTen(int n)
{
    int p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

bool LineGone(TTransactResult result)
{
    return result == TTransactResult::ConnectionLost || result == TTransactResult::NotConnected;
}

} // namespace

TLogSampler::TLogSampler(TCommandLink& link, TLogChart& chart) : FLink(link), FChart(chart) {}

bool TLogSampler::Start(const std::function<void()>& beforeSamples)
{
    FFailure.clear();
    FRefused.clear();
    FIdleTriggerWarning.clear();
    FUnloggableWarning.clear();
    FChart.ClearPoints();
    FChart.Events.Clear();
    // Reset here because PrepareChart only ever raises it.
    FChart.Store.WeightDecimals = 0;
    PrepareChart(true);
    FChart.WeightInLegend = true;
    if (!ChooseOutputFormat())
        return false;
    NoteUnloggableOutputs();
    if (beforeSamples)
        beforeSamples();
    // Read after the format is set and beforeSamples has run, so the time they took counts neither
    // in the sample times nor as silence.
    FLogStartMs = FLastValidMs = kx::clock().steadyMs();
    FLastReplyTime = -1;
    BeginTriggers();
    // The mode goes first and the query after it, since a reply that arrives while the mode is
    // still lgStopped is dropped.
    SetLogMode(Choices ? Choices().GetLogMode() : lgContinuous);
    if (FLogMode == lgContinuous && !FLink.PollingSuspended())
        FLink.SendCommand(ContinuousSamples() + ';');
    return true;
}

void TLogSampler::Stop()
{
    if (FLogMode == lgContinuous)
        FLink.SendCommand(kx::Command(kx::Cmd::STP) + ';');
    // Has to come before the mode changes: NoteStop does nothing once logging is stopped.
    NoteStop();
    SetLogMode(lgStopped);
}

// A sample's time is set from the clock in milliseconds, so once the clock has passed the
// newest sample's millisecond, every later sample is later than it and the newest run of equal
// times can be spread now, as the next sample would do.
std::size_t TLogSampler::SettleSamples()
{
    TSampleStore& store = FChart.Store;
    const std::size_t n = store.Count();
    // After a stop no further sample can share a time stamp, so the whole store counts.
    if (n == 0 || FLogMode == lgStopped)
        return n;
    if (kx::clock().steadyMs() > FLastSampleMs) {
        store.SpreadEqualTimes();
        return n;
    }
    // The clock still shows the newest sample's millisecond, so the run sharing its time stays
    // back. With five samples of which the last two are both at 1.200, the result is 3.
    const double newest = store.Time(n - 1);
    std::size_t first = n - 1;
    while (first > 0 && store.Time(first - 1) == newest)
        --first;
    return first;
}

QByteArray TLogSampler::PollCommand() const
{
    return FLogMode == lgPolled
               ? TCommandLink::AddressPrefix(FLink.UnitAddress()) + kx::Query(kx::Cmd::MSV) + ';'
               : QByteArray();
}

void TLogSampler::Disconnected()
{
    NoteStop();
    SetLogMode(lgStopped);
}

void TLogSampler::SetLogMode(TLogMode mode)
{
    // Stored before the call, so that the listener reads the new mode.
    FLogMode = mode;
    if (OnLogModeChanged)
        OnLogModeChanged();
}

// COF12 adds the IO word to every sample; an indicator that refuses it or stays silent gets
// COF11, the format without it. Without COF11 either, the samples' fields are unknown.
bool TLogSampler::ChooseOutputFormat()
{
    // The hourglass while the output format is chosen.
    struct Busy {
        const std::function<void(bool)>& set;
        explicit Busy(const std::function<void(bool)>& setBusy) : set(setBusy)
        {
            if (set)
                set(true);
        }
        // Runs on every way out of the function, failures included.
        ~Busy()
        {
            if (set)
                set(false);
        }
    } busy(SetBusy);
    const QByteArray prefix = TCommandLink::AddressPrefix(FLink.UnitAddress());
    const QByteArray withIOWord = kx::Command(kx::Cmd::COF, WithIOWordFormat);
    FHasIOWord = FLink.Transact(prefix + withIOWord + ';', false, &TCommandLink::AckReply);
    if (FHasIOWord)
        return true;
    // Without a line the second format could not be answered either, so the failure names the
    // first command. A refusal or silence goes on to COF11.
    if (LineGone(FLink.LastResult())) {
        FFailure = kx::DescribeFailure(withIOWord, FLink.LastResult());
        return false;
    }
    const QByteArray withoutIOWord = kx::Command(kx::Cmd::COF, WithoutIOWordFormat);
    if (FLink.Transact(prefix + withoutIOWord + ';', false, &TCommandLink::CheckedAckReply))
        return true;
    FFailure = kx::DescribeFailure(withoutIOWord, FLink.LastResult());
    return false;
}

qint64 TLogSampler::SilenceAllowedMs() const
{
    // The time-out is counted in timer ticks, hence the product. For instance, a period of 100 ms
    // and 20 ticks of 50 ms would allow 1100 ms.
    return FPeriodMs + static_cast<qint64>(FLink.ResponseTimeout()) * TInstrument::TimerInterval;
}

QString TLogSampler::StreamFailure() const
{
    if (FLogMode == lgStopped)
        return {};
    // A refused "MSV?,0;" leaves the indicator silent: nothing will follow.
    if (!FRefused.isEmpty() && FLogMode == lgContinuous)
        return kx::DescribeFailure(FRefused, TTransactResult::Refused);
    if (kx::clock().steadyMs() - FLastValidMs <= SilenceAllowedMs())
        return {};
    // In polled mode a refusal is reported only here, after the silence, because a later poll may
    // still be answered and a valid reply clears FRefused.
    if (!FRefused.isEmpty())
        return kx::DescribeFailure(FRefused, TTransactResult::Refused);
    // Still -1 from Start when no valid reply has come in this run.
    if (FLastReplyTime < 0)
        return QStringLiteral("the indicator sent no samples");
    return QStringLiteral("the indicator stopped sending samples at %1 s").arg(FLastReplyTime, 0, 'f', 2);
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
    return QStringLiteral("Your indicator doesn't support %1, therefore the following IOs cannot be logged: ")
               .arg(QLatin1String(kx::Command(kx::Cmd::COF, WithIOWordFormat))) +
           names + QStringLiteral(". To log IOs 5 to 8 please upgrade the indicator to R60u or above.");
}

void TLogSampler::NoteUnloggableOutputs()
{
    if (!FHasIOWord)
        FUnloggableWarning = UnloggableOutputsText(FChart.Channels);
}

QStringList TLogSampler::StartWarnings() const
{
    QStringList warnings;
    for (const QString* w : {&FUnloggableWarning, &FIdleTriggerWarning})
        if (!w->isEmpty())
            warnings << *w;
    return warnings;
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
        // Replies carry whole counts. With three decimal places and high resolution the divisor is
        // 10000, so 12345 becomes 1.2345 and is shown with four decimals.
        FWeightDivisor = PowerOfTen(places) * (s.HighResolution ? 10 : 1);
        FChart.Store.WeightDecimals = qMax(FChart.Store.WeightDecimals, places + (s.HighResolution ? 1 : 0));
        ScaleWeightAxis(&s);
        const auto& units = SettingsLists::Units();
        FChart.UnitsName = s.Units >= 0 && s.Units < units.size() ? units[s.Units] : QByteArray();
        const TLogChoices choices = Choices ? Choices() : TLogChoices{};
        FSamplePeriodMs = choices.GetSamplePeriodMs();
        // Has an effect only while polled logging already runs: the next sample is then due one
        // new period from now.
        ScheduleNextSample(kx::clock().steadyMs());
        for (TLoggingInfo& c : FChart.Channels)
            c.SetSignal(choices.GetSignal(c.Channel()));
        const double period = FSamplePeriodMs != 0 ? FSamplePeriodMs / 1000.0
                              : s.SyncFilter > 0   ? 1.0 / s.SyncFilter
                                                   : 0.01;
        // The same period in whole milliseconds, rounded up so that the silence allowed is not too
        // short: a SyncFilter of 300 gives 1299 / 300 = 4 ms.
        FPeriodMs = FSamplePeriodMs != 0 ? FSamplePeriodMs
                    : s.SyncFilter > 0   ? (1000 + s.SyncFilter - 1) / s.SyncFilter
                                         : 10;
        // Room for about a hundred samples, but at least 10 s: a period of 0.5 s gives 50 s, one
        // of 0.05 s gives 10 s.
        FChart.SetAxisRange(caTime, 0, period < 0.1 ? 10 : period * 100);
        FScrollStep = FChart.TimeAxis.Max / 2;
    } else if (full) {
        ScaleWeightAxis(nullptr);
    }
    FChart.RecomputeSteps();
}

void TLogSampler::ScaleWeightAxis(const TdataM90* settings)
{
    double top = 0;
    if (settings) {
        const TdataM90& s = *settings;
        const qint32 capacity =
            s.WeighMode == DualRange || s.WeighMode == DualInterval ? s.FullScale2 : s.FullScale1;
        // High resolution does not enter here, unlike in the weight divisor: a capacity of 6000
        // with three places gives an axis from -6 to 6 either way.
        top = static_cast<double>(capacity) / PowerOfTen(qBound(0, s.DecimalPoint, 5));
    }
    if (top > 0)
        FChart.SetAxisRange(caWeight, -top, top);
    else
        FChart.FitWeightAxis();
}

void TLogSampler::ClearChart()
{
    NoteClear();
    FChart.ClearPoints();
    ScaleWeightAxis(Settings ? &Settings() : nullptr);
    // During a run the time axis stays where it is, because the next samples carry on at their own
    // times. When stopped it keeps its width, or takes 10 s if it has none.
    if (FLogMode == lgStopped) {
        const double span = FChart.TimeAxis.Span();
        FChart.SetAxisRange(caTime, 0, span > 0 ? span : 10);
    }
    FChart.RecomputeSteps();
}

void TLogSampler::HandleLogSample(const QByteArray& reply)
{
    if (FLogMode == lgStopped)
        return;
    // A refusal is not a valid reply: FLastValidMs stays, so the silence goes on growing until
    // StreamFailure reports it.
    if (reply == kx::RefusalWord) {
        FRefused = FLogMode == lgContinuous ? ContinuousSamples() : kx::Query(kx::Cmd::MSV);
        return;
    }
    FParser.Parse(reply, false, false);
    qint32 weight = 0, units = 0, status = 0, io = 0;
    // A reply with a missing or out-of-range field is dropped and counts as silence too. The units
    // are read only for this check.
    if (!FParser.GetInteger(0, weight, -999999, 999999) || !FParser.GetInteger(1, units, 0, 32) ||
        !FParser.GetInteger(2, status, 0, 999) || (FHasIOWord && !FParser.GetInteger(3, io, 0, 999)))
        return;
    const qint64 nowMs = kx::clock().steadyMs();
    const double t = static_cast<double>(nowMs - FLogStartMs) / 1000.0;
    // Must run before FLastValidMs moves to now, or the gap would measure as zero.
    NoteGap(nowMs);
    FLastReplyTime = t;
    FLastValidMs = nowMs;
    FRefused.clear();
    // A polled reply that comes early still proves the line alive, so it has updated the times
    // above, but it gives no sample.
    if (FLogMode != lgContinuous && nowMs < FNextSampleDueMs)
        return;
    // Counted from this reply and not from the missed due time: with a period of 1000 ms, a sample
    // due at 5000 and taken at 5030 puts the next at 6030.
    ScheduleNextSample(nowMs);
    TAxisRange& time = FChart.TimeAxis;
    // Scrolls by one step, for example from 0..10 to 5..15 for a sample at 10.2. A view the user
    // has zoomed or panned is left alone.
    if (t > time.Max && !FChart.Zoomed && !FChart.ChartPanned)
        FChart.SetAxisRange(caTime, time.Min + FScrollStep, time.Max + FScrollStep);
    FLastSampleMs = nowMs;
    // The last field is true while the weight is moving, that is, with the steady bit clear.
    Record({t, static_cast<double>(weight) / FWeightDivisor,
            ChannelStates(FChart.Channels, FHasIOWord, status, io), (status & SteadyBit) == 0});
}

void TLogSampler::StoreSample(const TTriggerSample& sample)
{
    TSampleStore& store = FChart.Store;
    // A later time closes the run of equal times at the end of the store, so it is spread before
    // the new sample is added behind it.
    if (!store.Empty() && sample.Time > store.Time(store.Count() - 1))
        store.SpreadEqualTimes();
    store.Add(sample.Time, sample.Weight, sample.States);
    if (FChart.OnSampleAdded)
        FChart.OnSampleAdded(sample.Time);
}

QString TLogSampler::IdleTriggersText(const QStringList& triggers)
{
    if (triggers.isEmpty())
        return {};
    return QStringLiteral("The trigger %1 watches a digital channel that logs nothing, so it cannot fire. "
                          "Choose a signal for the channel in the Logging dialog.")
        .arg(triggers.join(QStringLiteral(", ")));
}

void TLogSampler::BeginTriggers()
{
    const TTriggerSetup setup = Triggers ? Triggers() : TTriggerSetup{};
    // The second argument is the weight of one count, 0.001 for a divisor of 1000, so PrepareChart
    // must have set the divisor already.
    FTrigger.Setup(setup, 1.0 / FWeightDivisor);
    FTriggerTexts.clear();
    // Kept in the order of the rules, because Record looks up a text by the index of the trigger
    // that fired.
    for (const TTriggerRule& rule : setup.Triggers)
        FTriggerTexts.push_back(rule.Text());
    FIdleTriggerWarning = IdleTriggersText(IdleChannelTriggers(setup, Choices ? Choices() : TLogChoices{}));
    AddEvent(ekStart, 0);
}

void TLogSampler::Record(const TTriggerSample& sample)
{
    // Samples reach the store only through this callback, so the trigger decides which are stored
    // and when.
    const auto& fired = FTrigger.Feed(sample, [this](const TTriggerSample& s) { StoreSample(s); });
    const int weightDecimals = std::max(2, FChart.Store.WeightDecimals);
    for (const TTriggerFiring& f : fired) {
        const TTriggerRule& rule = FTrigger.Current().Triggers[f.Trigger];
        // A channel's value is written without decimals, a weight with at least two.
        AddEvent(ekTrigger, f.Time, f.Value, rule.Kind == tkChannel ? 0 : weightDecimals,
                 FTriggerTexts[f.Trigger]);
    }
}

// Samples missing for longer than the sample period plus the response time-out: a gap from the
// last valid reply (or the start) until now.
void TLogSampler::NoteGap(qint64 nowMs)
{
    const qint64 silence = nowMs - FLastValidMs;
    // With 1100 ms allowed, a last valid reply at 4000 ms and now at 9000 ms, the event stands at
    // 4.0 s with a value of 5.0 s.
    if (silence > SilenceAllowedMs())
        AddEvent(ekGap, static_cast<double>(FLastValidMs - FLogStartMs) / 1000.0, silence / 1000.0,
                 TimeDecimals);
}

void TLogSampler::NoteStop()
{
    // Makes a second stop, or a lost line after a stop, leave no further event.
    if (FLogMode == lgStopped)
        return;
    const qint64 nowMs = kx::clock().steadyMs();
    // A silence that lasts up to the stop would otherwise go unrecorded, since no reply follows to
    // reveal it.
    NoteGap(nowMs);
    AddEvent(ekStop, static_cast<double>(nowMs - FLogStartMs) / 1000.0);
}

// A clear while logging is an event of the run; while stopped the events go with the samples.
void TLogSampler::NoteClear()
{
    if (FLogMode == lgStopped)
        FChart.Events.Clear();
    else
        AddEvent(ekClear, static_cast<double>(kx::clock().steadyMs() - FLogStartMs) / 1000.0);
}

// Start, stop and clear events carry no value, a gap its length in seconds, and a trigger the
// value from its firing along with its text.
void TLogSampler::AddEvent(TEventKind kind, double time, std::optional<double> value, int decimals,
                           const QByteArray& trigger)
{
    TLogEvent e;
    e.Time = time;
    e.Kind = kind;
    e.Value = value;
    e.Decimals = decimals;
    e.Trigger = trigger;
    FChart.Events.Add(e);
    FChart.Changed();
}
