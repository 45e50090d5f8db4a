#include "LogFile.h"

#include "LogChart.h"
#include "ViewerError.h"
#include "comms.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <vector>

namespace LogFile
{

namespace
{

constexpr int MinWeightDecimals = 2;
constexpr int MaxFieldLength = 100;

constexpr std::array<double, 10> Powers{1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

void AppendUnsigned(QByteArray& out, unsigned long long v, int minDigits)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || n < minDigits);
    while (n > 0)
        out.append(digits[--n]);
}

// Two decimals, or three when the time has a millisecond part of its own.
void AppendTime(QByteArray& out, double t)
{
    const long long ms = std::llround(t * 1000);
    AppendFixed(out, t, ms % 10 == 0 ? 2 : 3);
}

int WeightDecimals(const TLogChart& chart)
{
    return qBound(MinWeightDecimals, chart.Store.WeightDecimals, 9);
}

// One line split at commas, without copying.
struct Fields {
    std::array<const char*, 10> begin{};
    std::array<int, 10> length{};
    int count = 0;

    Fields(const char* p, const char* end)
    {
        const char* start = p;
        for (; p <= end; ++p) {
            if (p == end || *p == ',') {
                if (count < 10) {
                    begin[static_cast<std::size_t>(count)] = start;
                    length[static_cast<std::size_t>(count)] = static_cast<int>(p - start);
                }
                ++count;
                start = p + 1;
            }
        }
    }
    bool Has(int i) const { return i < count && i < 10; }
    bool Is(int i, char c) const
    {
        return Has(i) && length[static_cast<std::size_t>(i)] == 1 && *begin[static_cast<std::size_t>(i)] == c;
    }
};

// "-" anywhere makes the number negative, "." starts the fraction, the digits make the value.
double ToReal(const char* p, int length, int* decimals = nullptr)
{
    unsigned long long whole = 0, fraction = 0;
    int places = 0;
    bool negative = false, inFraction = false;
    double scale = 1;
    for (const char* end = p + length; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (!inFraction) {
                whole = whole * 10 + static_cast<unsigned>(c - '0');
            } else if (places < 18) {
                fraction = fraction * 10 + static_cast<unsigned>(c - '0');
                ++places;
                scale *= 10;
            }
        } else if (c == '-') {
            negative = true;
        } else if (c == '.') {
            inFraction = true;
        }
    }
    if (decimals)
        *decimals = places;
    const double v = static_cast<double>(whole) + static_cast<double>(fraction) / scale;
    return negative ? -v : v;
}

struct Line {
    const char* begin;
    const char* end;
};

// CR, LF and CR LF each end a line.
std::vector<Line> SplitLines(const QByteArray& text, std::size_t limit = SIZE_MAX)
{
    std::vector<Line> lines;
    const char* p = text.constData();
    const char* end = p + text.size();
    const char* start = p;
    while (p < end && lines.size() < limit) {
        if (*p == '\r' || *p == '\n') {
            lines.push_back({start, p});
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            start = ++p;
        } else {
            ++p;
        }
    }
    if (start < end && lines.size() < limit)
        lines.push_back({start, end});
    return lines;
}

} // namespace

void AppendFixed(QByteArray& out, double value, int decimals)
{
    decimals = qBound(0, decimals, 9);
    const double scaled = std::round(std::abs(value) * Powers[static_cast<std::size_t>(decimals)]);
    const auto units = static_cast<unsigned long long>(scaled);
    if (value < 0 && units != 0)
        out.append('-');
    const auto power = static_cast<unsigned long long>(Powers[static_cast<std::size_t>(decimals)]);
    AppendUnsigned(out, units / power, 1);
    if (decimals > 0) {
        out.append('.');
        AppendUnsigned(out, units % power, decimals);
    }
}

QByteArray WriteLogFile(const TLogChart& chart)
{
    const TSampleStore& store = chart.Store;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(store.Count() * 40 + 100));
    out += chart.Title;
    out += "\r\n";
    for (const TLoggingInfo& c : chart.Channels) {
        out += QByteArray::number(c.Signal());
        out += ',';
    }
    out += "\r\n";
    const int decimals = WeightDecimals(chart);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        AppendTime(out, store.Time(i));
        out += ',';
        AppendFixed(out, store.Weight(i), decimals);
        const quint8 states = store.States(i);
        for (const TLoggingInfo& c : chart.Channels) {
            if (c.Signal() == 0)
                out += ',';
            else
                out += (states >> c.Channel()) & 1 ? ",1" : ",0";
        }
        out += "\r\n";
    }
    return out;
}

void ReadLogFile(const QByteArray& text, TLogChart& chart)
{
    TSampleStore& store = chart.Store;
    chart.Title.clear();
    store.Clear();
    store.WeightDecimals = 0;
    const std::vector<Line> lines = SplitLines(text);
    if (!lines.empty())
        chart.Title = QByteArray(lines[0].begin, lines[0].end - lines[0].begin);
    if (lines.size() < 2) {
        chart.Changed();
        throw kx::ViewerError(QStringLiteral("The log file has no line of channel signals"));
    }
    Tcommsobj parser;
    parser.Parse(QByteArray(lines[1].begin, lines[1].end - lines[1].begin), false, false);
    for (TLoggingInfo& c : chart.Channels) {
        qint32 signal = 0;
        if (parser.GetInteger(c.Channel(), signal, 0, 10))
            c.SetSignal(signal);
    }
    chart.WeightInLegend = true;

    // Written in time order, so appending is the rule and a later insert the exception.
    store.Reserve(lines.size() - 2);
    int decimals = 0;
    for (std::size_t n = 2; n < lines.size(); ++n) {
        const Fields f(lines[n].begin, lines[n].end);
        if (lines[n].begin == lines[n].end || f.length[0] > MaxFieldLength || !f.Has(1) || f.length[1] == 0 ||
            f.length[1] > MaxFieldLength)
            continue;
        const double t = ToReal(f.begin[0], f.length[0]);
        int places = 0;
        const double y = ToReal(f.begin[1], f.length[1], &places);
        decimals = std::max(decimals, places);
        quint8 states = 0;
        for (const TLoggingInfo& c : chart.Channels) {
            if (c.Signal() != 0 && f.Is(c.Channel() + 2, '1'))
                states |= static_cast<quint8>(1u << c.Channel());
        }
        store.Add(t, y, states);
    }
    store.WeightDecimals = decimals;
    chart.Changed();
}

QByteArray WriteCsv(const TLogChart& chart)
{
    const TSampleStore& store = chart.Store;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(store.Count() * 32 + 100));
    out += "Time (s)," + chart.WeightTitle();
    for (const TLoggingInfo& c : chart.Channels) {
        if (c.Signal() != 0)
            out += ',' + c.Title();
    }
    out += "\r\n";
    const int decimals = WeightDecimals(chart);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        AppendFixed(out, store.Time(i), 3);
        out += ',';
        AppendFixed(out, store.Weight(i), decimals);
        for (const TLoggingInfo& c : chart.Channels) {
            if (c.Signal() != 0)
                out += store.State(i, c.Channel()) ? ",1" : ",0";
        }
        out += "\r\n";
    }
    return out;
}

void SaveFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw kx::ViewerError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

QByteArray LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw kx::ViewerError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

} // namespace LogFile
