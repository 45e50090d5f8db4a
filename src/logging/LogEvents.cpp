/*
 * Keeps the events of a log run in time order and converts them to and from the text saved beside
 * the log. Both a running log and Read put events in through Add, which finds the place by time,
 * applies the limit and tells OnAdded. SaveBeside and OpenBeside move that text to and from disk
 * through LogFile.
 */
#include "LogEvents.h"

#include "LogFile.h"
#include "ViewerError.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace
{

constexpr int TimeDecimals = 3;

// Indexed by TEventKind, so the order must match the enum. ekTrigger has no entry here and must be
// tested for before indexing.
const char* const KindNames[] = {"start", "stop", "clear", "gap"};

std::optional<double> Number(const QByteArray& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

QByteArray TLogEvent::KindText() const
{
    return Kind == ekTrigger ? Trigger : QByteArray(KindNames[Kind]);
}

QByteArray TLogEvent::Line() const
{
    QByteArray line;
    LogFile::AppendFixed(line, Time, TimeDecimals);
    line += ',' + KindText() + ',';
    if (Value)
        LogFile::AppendFixed(line, *Value, Decimals);
    return line;
}

bool TLogEvents::Add(const TLogEvent& event)
{
    // Start, stop and clear pass even at the limit, so the size can exceed MaxKept.
    if ((event.Kind == ekGap || event.Kind == ekTrigger) && FEvents.size() >= MaxKept) {
        ++FDropped;
        return false;
    }
    const auto at = std::upper_bound(FEvents.begin(), FEvents.end(), event.Time,
                                     [](double t, const TLogEvent& e) { return t < e.Time; });
    FEvents.insert(at, event);
    if (OnAdded)
        OnAdded(event);
    return true;
}

void TLogEvents::Clear()
{
    FEvents.clear();
    FDropped = 0;
    ++FResets;
}

std::size_t TLogEvents::LowerBound(double t) const
{
    // With times 1, 2, 2, 5, t = 2 gives 1 and t = 6 gives 4, which equals Count() and is no valid
    // index.
    return static_cast<std::size_t>(
        std::lower_bound(FEvents.begin(), FEvents.end(), t,
                         [](const TLogEvent& e, double time) { return e.Time < time; }) -
        FEvents.begin());
}

QByteArray TLogEvents::Write() const
{
    QByteArray text;
    for (const TLogEvent& e : FEvents)
        text += e.Line() + "\r\n";
    return text;
}

void TLogEvents::Read(const QByteArray& text)
{
    Clear();
    QByteArray lines = text;
    // CR LF becomes two line ends; the empty line between them has no time and is skipped below.
    lines.replace('\r', '\n');
    for (const QByteArray& line : lines.split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        const std::optional<double> time = Number(fields.value(0).trimmed());
        const QByteArray kind = fields.value(1).trimmed();
        if (fields.size() < 2 || !time || kind.isEmpty())
            continue;
        TLogEvent e;
        e.Time = *time;
        const auto* known = std::find_if(std::begin(KindNames), std::end(KindNames),
                                         [&](const char* name) { return kind == name; });
        // A word not in KindNames is taken as a trigger's expression.
        e.Kind = known == std::end(KindNames) ? ekTrigger : static_cast<TEventKind>(known - KindNames);
        if (e.Kind == ekTrigger)
            e.Trigger = kind;
        const QByteArray value = fields.value(2).trimmed();
        e.Value = Number(value);
        const qsizetype point = value.indexOf('.');
        // "1502.50" has its point at 4 of 7 characters, giving 2 decimals, so Write repeats them.
        e.Decimals = point < 0 ? 0 : static_cast<int>(value.size() - point - 1);
        Add(e);
    }
}

namespace LogEvents
{

QString PathFor(const QString& logPath)
{
    return logPath + QStringLiteral(".events");
}

void SaveBeside(const QString& logPath, const TLogEvents& events)
{
    const QString path = PathFor(logPath);
    if (!events.Empty()) {
        LogFile::SaveFile(path, events.Write());
        return;
    }
    // An old file left here would be loaded by OpenBeside as the new log's events.
    if (QFile::exists(path) && !QFile::remove(path))
        throw kx::ViewerError(QStringLiteral("Cannot remove %1, the events of an earlier log").arg(path));
}

void OpenBeside(const QString& logPath, TLogEvents& events)
{
    const QString path = PathFor(logPath);
    if (!QFile::exists(path)) {
        events.Clear();
        return;
    }
    events.Read(LogFile::LoadFile(path));
}

} // namespace LogEvents
