#pragma once
// Triggers on a log run. A trigger is a condition on the samples, written as a short expression
// that the trigger dialog and the command line share:
//
//   weight>1500   the weight rises above 1500 (units of the indicator)
//   weight<10     the weight falls below 10
//   rate>50       the weight changes faster than 50 units a second, up or down (measured over
//                 the last RateWindowSeconds)
//   motion        the weight starts moving (the indicator's steady bit goes off)
//   motion-end    the weight comes to rest
//   ch3           digital channel 3 changes its state, either way
//
// A level or a rate may carry a dead band after "~" (weight>1500~20). A trigger fires on the
// edge, never on the level: once fired, it fires again only after the value has gone back past
// the level by the band, so noise around the level fires once. Without a band a level has 1% of
// itself (at least two counts of the display), a rate a tenth of itself. On the first sample a
// trigger only learns where the value is: a weight already above the level fires nothing.
//
// TLogTrigger is fed the samples in order and tells which triggers fired at each one. In
// capture mode it also says which samples to record: those from Pre seconds before to Post
// seconds after each firing (windows that overlap merge into one); the samples before a firing
// wait in a ring buffer that holds the last Pre seconds.
#include "LogChoices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

enum TTriggerKind { tkWeightAbove, tkWeightBelow, tkRateAbove, tkMotionStart, tkMotionEnd, tkChannel };

struct TTriggerRule {
    TTriggerKind Kind = tkWeightAbove;
    double Level = 0;           // weight level or rate, in units (a second)
    std::optional<double> Band; // the dead band given after "~"
    int Channel = 0;            // tkChannel: 0..7 for ch1..ch8

    // The expression, written back in its shortest form ("weight>1500", "ch3").
    QByteArray Text() const;
    // The band in force: the given one, or the default for the level and one display count.
    double BandFor(double count) const;
};

// One expression; nullopt with why (without the expression itself) when it is not one.
std::optional<TTriggerRule> ParseTrigger(const QString& text, QString* why);
// Expressions one per line or separated by commas; empty entries are skipped. nullopt with
// why, naming the expression at fault, when one of them is not valid.
std::optional<std::vector<TTriggerRule>> ParseTriggerList(const QString& text, QString* why);

struct TTriggerSetup {
    static constexpr double MaxSeconds = 600; // pre and post: ten minutes at most
    std::vector<TTriggerRule> Triggers;
    double PreSeconds = 5;
    double PostSeconds = 5;
    bool Capture = false; // only the windows around firings are recorded
};

// The triggers that watch a digital channel without a signal: they can never fire. Their
// expressions, or an empty list.
QStringList IdleChannelTriggers(const TTriggerSetup& setup, const TLogChoices& choices);

struct TTriggerSample {
    double Time = 0;   // seconds since the start of logging
    double Weight = 0; // in the indicator's units
    quint8 States = 0; // bit i: digital channel i
    bool Motion = false;
};

struct TTriggerFiring {
    std::size_t Trigger = 0; // index into the setup's triggers
    double Time = 0;
    double Value = 0; // the weight (level and motion triggers), the rate, or a channel's new state
};

class TLogTrigger
{
public:
    static constexpr double RateWindowSeconds = 0.2;
    using TKeep = std::function<void(const TTriggerSample&)>;

    // Starts afresh with these triggers; count is one display count in units (the smallest
    // band a level gets).
    void Setup(const TTriggerSetup& setup, double count);
    const TTriggerSetup& Current() const { return FSetup; }

    // The next sample, later than (or as late as) the one before. keep is called for each
    // sample to record now, in time order: in mark mode the sample itself; in capture mode the
    // samples held from before a firing and this one, when it lies in a window. Returns the
    // firings at this sample (valid until the next call).
    const std::vector<TTriggerFiring>& Feed(const TTriggerSample& sample, const TKeep& keep);

    // Samples waiting in the ring buffer (capture mode, outside a window).
    std::size_t Held() const { return FRing.size(); }

private:
    struct TState {
        bool Known = false; // a first sample has been seen
        bool Armed = false; // the next edge fires
        bool Last = false;  // motion or channel state of the previous sample
        double Band = 0;
    };
    // The rate over the last RateWindowSeconds; nullopt until samples cover that long.
    std::optional<double> RateAt(const TTriggerSample& sample);
    bool Evaluate(const TTriggerRule& rule, TState& state, const TTriggerSample& sample,
                  const std::optional<double>& rate, double* value) const;

    // Time-bounded ring of the samples not recorded yet: a power of two long, grows by
    // doubling, never shrinks.
    class TRing
    {
    public:
        void Push(const TTriggerSample& s);
        void DropBefore(double time);
        void Drain(const TKeep& keep);
        void Clear() { FHead = FSize = 0; }
        std::size_t size() const { return FSize; }

    private:
        const TTriggerSample& At(std::size_t i) const { return FItems[(FHead + i) & (FItems.size() - 1)]; }
        std::vector<TTriggerSample> FItems;
        std::size_t FHead = 0;
        std::size_t FSize = 0;
    };

    TTriggerSetup FSetup;
    std::vector<TState> FStates;
    std::vector<TTriggerFiring> FFired;
    std::deque<std::pair<double, double>> FHistory; // time and weight, for the rate
    bool FWantsRate = false;
    std::optional<double> FKeepUntil; // end of the capture window in force
    TRing FRing;
};
