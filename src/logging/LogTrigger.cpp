/*
 * Turns short text expressions into trigger rules and back, then runs the rules over a stream of
 * samples. A list is split into entries, each entry is parsed on its own, and the reason for a
 * failure travels back up through the why pointer. At run time Setup fixes the bands and empties
 * what was carried over; Feed then works out the rate once, checks each rule against its own
 * state, and in capture mode either hands the sample on or parks it in the ring. States, rate
 * history and capture window persist between samples, so Setup comes first and samples follow in
 * time order.
 */
#include "LogTrigger.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

constexpr double MaxValue = 999999; // the indicator's weights have six digits
constexpr int ChannelCount = 8;
const QString Expected =
    QStringLiteral("expected weight>N, weight<N, rate>N, motion, motion-end or ch1 to ch8");

std::optional<double> Number(const QString& text, QString* why)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (text.isEmpty() || !ok || !std::isfinite(value)) {
        *why =
            text.isEmpty() ? QStringLiteral("no number") : QStringLiteral("\"%1\" is not a number").arg(text);
        return std::nullopt;
    }
    return value;
}

// "1500" or "1500~20" after the operator.
bool TakeLevel(const QString& text, TTriggerRule& rule, QString* why)
{
    // Without a tilde the index is -1, and left(-1) gives the whole string, so one line reads the
    // level of both "1500" and "1500~20".
    const qsizetype tilde = text.indexOf(QLatin1Char('~'));
    const std::optional<double> level = Number(text.left(tilde).trimmed(), why);
    if (!level)
        return false;
    rule.Level = *level;
    // The rate is compared by its magnitude, which would always exceed a negative level and so
    // never give an edge.
    if (rule.Kind == tkRateAbove && !(rule.Level > 0 && rule.Level <= MaxValue)) {
        *why = QStringLiteral("the rate must be above 0 and at most 999999");
        return false;
    }
    if (std::abs(rule.Level) > MaxValue) {
        *why = QStringLiteral("the level must be from -999999 to 999999");
        return false;
    }
    if (tilde < 0)
        return true;
    const std::optional<double> band = Number(text.mid(tilde + 1).trimmed(), why);
    // Number's reason gets a prefix, so "1500~" reports: after "~": no number.
    if (!band) {
        *why = QStringLiteral("after \"~\": ") + *why;
        return false;
    }
    if (*band < 0 || *band > MaxValue) {
        *why = QStringLiteral("the band after \"~\" must be from 0 to 999999");
        return false;
    }
    rule.Band = *band;
    return true;
}

QByteArray NumberText(double value)
{
    // Fifteen significant digits print 0.1 as 0.1, not as the tail of its binary value.
    return QByteArray::number(value, 'g', 15);
}

} // namespace

QByteArray TTriggerRule::Text() const
{
    QByteArray text;
    switch (Kind) {
    case tkWeightAbove:
        text = "weight>" + NumberText(Level);
        break;
    case tkWeightBelow:
        text = "weight<" + NumberText(Level);
        break;
    case tkRateAbove:
        text = "rate>" + NumberText(Level);
        break;
    case tkMotionStart:
        return "motion";
    case tkMotionEnd:
        return "motion-end";
    case tkChannel:
        return "ch" + QByteArray::number(Channel + 1);
    }
    if (Band)
        text += "~" + NumberText(*Band);
    return text;
}

double TTriggerRule::BandFor(double count) const
{
    // Tests whether a band was given, not its value: "~0" means no dead band and does not fall
    // back to the default.
    if (Band)
        return *Band;
    if (Kind == tkRateAbove)
        return Level / 10;
    // With a count of 1, a level of 1500 gets max(15, 2) = 15 and a level of 10 gets max(0.1, 2) =
    // 2. The floor also gives level 0 a band.
    return std::max(std::abs(Level) / 100, 2 * count);
}

std::optional<TTriggerRule> ParseTrigger(const QString& input, QString* why)
{
    QString ignored;
    if (!why)
        why = &ignored;
    const QString text = input.trimmed().toLower();
    TTriggerRule rule;
    if (text.isEmpty()) {
        *why = QStringLiteral("no trigger: ") + Expected;
        return std::nullopt;
    }
    if (text == QLatin1String("motion")) {
        rule.Kind = tkMotionStart;
        return rule;
    }
    if (text == QLatin1String("motion-end")) {
        rule.Kind = tkMotionEnd;
        return rule;
    }
    static const QRegularExpression channel(QStringLiteral("^ch\\s*(\\d+)$"));
    if (const QRegularExpressionMatch m = channel.match(text); m.hasMatch()) {
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        // The ok flag catches digits too long for an int.
        if (!ok || n < 1 || n > ChannelCount) {
            *why = QStringLiteral("no channel %1: the channels are ch1 to ch8").arg(m.captured(1));
            return std::nullopt;
        }
        rule.Kind = tkChannel;
        rule.Channel = n - 1;
        return rule;
    }
    for (const QLatin1String name : {QLatin1String("weight"), QLatin1String("rate")}) {
        if (!text.startsWith(name))
            continue;
        const QString rest = text.mid(name.size()).trimmed();
        const bool rate = name == QLatin1String("rate");
        // A bare "weight" or "rate" gives a null character here, which matches neither operator
        // and ends in the error below.
        const QChar op = rest.isEmpty() ? QChar() : rest.front();
        if (op != QLatin1Char('>') && (rate || op != QLatin1Char('<'))) {
            *why = rate && op == QLatin1Char('<')
                       ? QStringLiteral("a rate trigger fires above its rate: rate>N")
                   : rate ? QStringLiteral("expected > after \"rate\"")
                          : QStringLiteral("expected > or < after \"weight\"");
            return std::nullopt;
        }
        rule.Kind = rate ? tkRateAbove : op == QLatin1Char('>') ? tkWeightAbove : tkWeightBelow;
        const QString level = rest.mid(1).trimmed();
        if (level.isEmpty()) {
            *why = QStringLiteral("no number after \"%1\"").arg(op);
            return std::nullopt;
        }
        if (!TakeLevel(level, rule, why))
            return std::nullopt;
        return rule;
    }
    *why = Expected;
    return std::nullopt;
}

std::optional<std::vector<TTriggerRule>> ParseTriggerList(const QString& text, QString* why)
{
    // Text with no entries gives an empty list, which is a success and differs from nullopt.
    std::vector<TTriggerRule> rules;
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]+"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty())
            continue;
        QString reason;
        const std::optional<TTriggerRule> rule = ParseTrigger(part, &reason);
        if (!rule) {
            if (why)
                *why = part.trimmed() + QStringLiteral(": ") + reason;
            return std::nullopt;
        }
        rules.push_back(*rule);
    }
    return rules;
}

QStringList IdleChannelTriggers(const TTriggerSetup& setup, const TLogChoices& choices)
{
    QStringList idle;
    for (const TTriggerRule& rule : setup.Triggers) {
        if (rule.Kind == tkChannel && choices.GetSignal(rule.Channel) == 0)
            idle << QString::fromLatin1(rule.Text());
    }
    idle.removeDuplicates();
    return idle;
}

void TLogTrigger::Setup(const TTriggerSetup& setup, double count)
{
    FSetup = setup;
    FStates.assign(setup.Triggers.size(), TState{});
    FWantsRate = false;
    for (std::size_t i = 0; i < setup.Triggers.size(); ++i) {
        FStates[i].Band = setup.Triggers[i].BandFor(count);
        FWantsRate = FWantsRate || setup.Triggers[i].Kind == tkRateAbove;
    }
    FFired.clear();
    FHistory.clear();
    FKeepUntil.reset();
    FRing.Clear();
}

std::optional<double> TLogTrigger::RateAt(const TTriggerSample& sample)
{
    const double since = sample.Time - RateWindowSeconds;
    FHistory.emplace_back(sample.Time, sample.Weight);
    // Drops the front while the next entry is also old enough, so the front ends as the newest
    // sample at or before the window's start. With samples every 0.08 s, at 0.32 the window starts
    // at 0.12: 0 is dropped, 0.08 stays, and the rate is taken over 0.24 s.
    while (FHistory.size() >= 2 && FHistory[1].first <= since)
        FHistory.pop_front();
    const auto& [t0, w0] = FHistory.front();
    if (t0 > since || sample.Time <= t0)
        return std::nullopt;
    return (sample.Weight - w0) / (sample.Time - t0);
}

bool TLogTrigger::Evaluate(const TTriggerRule& rule, TState& state, const TTriggerSample& sample,
                           const std::optional<double>& rate, double* value) const
{
    switch (rule.Kind) {
    case tkWeightAbove:
    case tkWeightBelow:
    case tkRateAbove: {
        // Leaves the state untouched, so the first rate that exists is the one the trigger learns
        // from.
        if (rule.Kind == tkRateAbove && !rate)
            return false;
        // Below a level is above its negative: one edge detector for all three.
        const double v = rule.Kind == tkRateAbove ? std::abs(*rate) : sample.Weight;
        // For weight<10 with a band of 2, the test -v > -10 means v < 10, and rearming at -v <=
        // -12 means v >= 12.
        const double sign = rule.Kind == tkWeightBelow ? -1 : 1;
        const bool beyond = sign * v > sign * rule.Level;
        // The first value only decides the arming: one already beyond the level must come back by
        // the band before the trigger can fire.
        if (!state.Known) {
            state.Known = true;
            state.Armed = !beyond;
            return false;
        }
        if (state.Armed && beyond) {
            state.Armed = false;
            *value = rule.Kind == tkRateAbove ? *rate : sample.Weight;
            return true;
        }
        if (!state.Armed && sign * v <= sign * rule.Level - state.Band)
            state.Armed = true;
        return false;
    }
    case tkMotionStart:
    case tkMotionEnd:
    case tkChannel: {
        const bool now = rule.Kind == tkChannel ? (sample.States >> rule.Channel) & 1 : sample.Motion;
        const bool before = state.Last;
        const bool known = state.Known;
        state.Known = true;
        state.Last = now;
        // The state is stored before this return, so the first sample becomes the reference for
        // the second.
        if (!known || now == before)
            return false;
        if (rule.Kind == tkChannel) {
            *value = now ? 1 : 0;
            return true;
        }
        *value = sample.Weight;
        // Both motion kinds see both edges here; the start fires when motion becomes true, the end
        // when it becomes false. The value counts only when the result is true.
        return now == (rule.Kind == tkMotionStart);
    }
    }
    return false;
}

const std::vector<TTriggerFiring>& TLogTrigger::Feed(const TTriggerSample& sample, const TKeep& keep)
{
    FFired.clear();
    const std::optional<double> rate = FWantsRate ? RateAt(sample) : std::nullopt;
    // Runs through all rules even after one has fired, because each state has to see this sample
    // to detect its next edge.
    for (std::size_t i = 0; i < FSetup.Triggers.size(); ++i) {
        double value = 0;
        if (Evaluate(FSetup.Triggers[i], FStates[i], sample, rate, &value))
            FFired.push_back({i, sample.Time, value});
    }
    if (!FSetup.Capture) {
        keep(sample);
        return FFired;
    }
    if (!FFired.empty()) {
        // A firing inside a window extends it: with 5 s after, firings at 10 and 12 keep samples
        // up to 17. Minus infinity lets the first firing set the end.
        FKeepUntil = std::max(FKeepUntil.value_or(-std::numeric_limits<double>::infinity()),
                              sample.Time + FSetup.PostSeconds);
        // The ring was last trimmed at an earlier sample's time, so it is trimmed again for this
        // one. Draining before the current sample is kept preserves the time order.
        FRing.DropBefore(sample.Time - FSetup.PreSeconds);
        FRing.Drain(keep);
    }
    if (FKeepUntil && sample.Time <= *FKeepUntil) {
        keep(sample);
    } else {
        // Only samples outside a window enter the ring, so a later firing does not hand over those
        // already kept.
        FRing.Push(sample);
        FRing.DropBefore(sample.Time - FSetup.PreSeconds);
    }
    return FFired;
}

void TLogTrigger::TRing::Push(const TTriggerSample& s)
{
    if (FSize == FItems.size()) {
        // The size goes 0, 64, 128 and so on, always a power of two as the index mask requires.
        // Growing comes before the store below, so an empty ring is never masked.
        std::vector<TTriggerSample> grown(std::max<std::size_t>(64, FItems.size() * 2));
        for (std::size_t i = 0; i < FSize; ++i)
            grown[i] = At(i);
        // The copy has put the oldest sample at index 0, hence the head is reset together with the
        // swap.
        FItems.swap(grown);
        FHead = 0;
    }
    // Wraps by mask: with 64 slots, head 62 and 3 samples held, 65 & 63 puts the new one at index
    // 1.
    FItems[(FHead + FSize) & (FItems.size() - 1)] = s;
    ++FSize;
}

void TLogTrigger::TRing::DropBefore(double time)
{
    // Stops at the first sample late enough, which relies on time order; one exactly at the limit
    // stays.
    while (FSize > 0 && At(0).Time < time) {
        FHead = (FHead + 1) & (FItems.size() - 1);
        --FSize;
    }
}

void TLogTrigger::TRing::Drain(const TKeep& keep)
{
    for (std::size_t i = 0; i < FSize; ++i)
        keep(At(i));
    Clear();
}
