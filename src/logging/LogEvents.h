#pragma once
// The events of a log run: its start and stop, a clear of the chart while it runs, a gap in the
// samples, and each trigger firing, each with its time (seconds since the start of logging),
// its kind and its value.
//
// Saved beside the log file, in a file named after it with ".events" added (run.log gives
// run.log.events): 8-bit text, one event a line, ended by CR LF:
//
//   time,kind,value
//
// time in fixed notation with three decimals; kind "start", "stop", "clear", "gap" or the
// trigger's expression ("weight>1500", "ch3"); value the weight of a level or motion trigger,
// the rate of a rate trigger, the new state (1 or 0) of a channel trigger, the seconds without
// samples of a gap, and nothing for start, stop and clear. Reading takes CR, LF or CR LF and
// skips lines whose time or kind is missing.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

enum TEventKind { ekStart, ekStop, ekClear, ekGap, ekTrigger };

struct TLogEvent {
    double Time = 0;
    TEventKind Kind = ekStart;
    QByteArray Trigger; // ekTrigger: the expression that fired
    std::optional<double> Value;
    int Decimals = 2; // of the value as written

    QByteArray KindText() const;
    // "12.345,weight>1500,1502.50": the line of the events file, without its end.
    QByteArray Line() const;
};

class TLogEvents
{
public:
    std::size_t Count() const { return FEvents.size(); }
    bool Empty() const { return FEvents.empty(); }
    const TLogEvent& At(std::size_t i) const { return FEvents[i]; }
    const std::vector<TLogEvent>& All() const { return FEvents; }

    // Gaps and trigger firings kept at most; a trigger firing without end (a band too narrow
    // for the noise) cannot take all memory. Start, stop and clear are always kept.
    static constexpr std::size_t MaxKept = 1'000'000;

    // Kept in time order; an event as late as others goes after them. False when the event was
    // not kept (MaxKept).
    bool Add(const TLogEvent& event);
    // Events not kept since the last Clear.
    std::size_t Dropped() const { return FDropped; }
    void Clear();
    // Told of every event kept, as it comes (the command line writes it out at once).
    std::function<void(const TLogEvent&)> OnAdded;
    // Counts every Clear, so a list that shows the events knows to start again.
    int Resets() const { return FResets; }

    // Index of the first event at or after time t.
    std::size_t LowerBound(double t) const;

    QByteArray Write() const;
    // Replaces the events with those of a file's text.
    void Read(const QByteArray& text);

private:
    std::vector<TLogEvent> FEvents;
    std::size_t FDropped = 0;
    int FResets = 0;
};

namespace LogEvents
{

// The events file that goes with a log file.
QString PathFor(const QString& logPath);
// Writes the events beside the log; with none, removes an events file left there by an
// earlier log of that name. A failure is a ViewerError.
void SaveBeside(const QString& logPath, const TLogEvents& events);
// The events beside the log, or none when there is no such file. A file that cannot be read
// is a ViewerError.
void OpenBeside(const QString& logPath, TLogEvents& events);

} // namespace LogEvents
