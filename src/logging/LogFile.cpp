#include "LogFile.h"

#include <climits>

#include "LogChart.h"
#include "SaveFile.h"
#include "ViewerError.h"
#include "comms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace LogFile
{

namespace
{

constexpr int MinWeightDecimals = 2;
constexpr int MaxFieldLength = 100;

constexpr std::array<double, 10> Powers{1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

char* PutUnsigned(char* out, unsigned long long v, int minDigits)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || n < minDigits);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// Fixed notation with "." into a buffer of at least 48 bytes; returns the end.
// The largest whole part the reader takes; more digits stop adding to it.
constexpr double MaxReadNumber = 18446744073709551616.0; // 2^64

char* PutFixed(char* out, double value, int decimals)
{
    decimals = qBound(0, decimals, 9);
    const double power = Powers[static_cast<std::size_t>(decimals)];
    const double scaled = std::round(std::abs(value) * power);
    // Far beyond any indicator's range (a hand-made file), where the integer form below would
    // round in the last places: the exact digits of the value, up to the largest number a file
    // can give (2^64), so that the reader takes back what was written.
    if (!(scaled < 0x1p50)) {
        if (std::abs(value) <= MaxReadNumber)
            return out + std::snprintf(out, 32, "%.*f", decimals, value);
        return out + std::snprintf(out, 32, "%.17g", value);
    }
    const auto units = static_cast<unsigned long long>(scaled);
    if (value < 0 && units != 0)
        *out++ = '-';
    const auto p = static_cast<unsigned long long>(power);
    out = PutUnsigned(out, units / p, 1);
    if (decimals > 0) {
        *out++ = '.';
        out = PutUnsigned(out, units % p, decimals);
    }
    return out;
}

// Two decimals, or three when the time has a millisecond part of its own.
char* PutTime(char* out, double t)
{
    const long long ms = std::llround(t * 1000);
    return PutFixed(out, t, ms % 10 == 0 ? 2 : 3);
}

// Sample lines written straight into the text; each takes at most this many bytes.
constexpr qsizetype MaxLineBytes = 128;

// Sample lines written straight into a text of about a megabyte at a time, read from the store
// in pieces of the same size; each line takes at most MaxLineBytes.
constexpr std::size_t LinesAtOnce = 8192;

template <typename PutLine>
bool PutLines(QByteArray& out, const TSampleStore& store, const std::function<bool(const QByteArray&)>& sink,
              PutLine put)
{
    std::vector<TStoredSample> samples;
    for (std::size_t first = 0; first < store.Count(); first += samples.size()) {
        samples.resize(std::min(LinesAtOnce, store.Count() - first));
        store.Read(first, samples);
        const qsizetype used = out.size();
        out.resize(used + static_cast<qsizetype>(samples.size()) * MaxLineBytes);
        char* p = out.data() + used;
        for (const TStoredSample& s : samples)
            p = put(p, s);
        out.resize(p - out.constData());
        if (!sink(out))
            return false;
        out.clear();
    }
    return out.isEmpty() || sink(out);
}

// The lines of count samples written straight into out, one put(p, i) each.
template <typename PutLine> void AppendLines(QByteArray& out, std::size_t count, PutLine put)
{
    const qsizetype used = out.size();
    out.resize(used + static_cast<qsizetype>(count) * MaxLineBytes);
    char* p = out.data() + used;
    for (std::size_t i = 0; i < count; ++i)
        p = put(p, i);
    out.resize(p - out.constData());
}

int WeightDecimals(const TLogChart& chart)
{
    return qBound(MinWeightDecimals, chart.Store.WeightDecimals, 9);
}

constexpr std::array<double, 19> FractionScale{1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                               1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

bool LineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Reads one file in a single pass: lines end at CR, LF or CR LF; fields at commas.
class TScanner
{
public:
    explicit TScanner(const QByteArray& text) : p(text.constData()), end(p + text.size()) {}

    // Number of the line the scanner is in, from 1.
    int LineNumber() const { return line; }

    bool AtEnd() const { return p >= end; }
    // The rest of the line, and the scanner after its end.
    QByteArray TakeLine()
    {
        const char* start = p;
        while (p < end && !LineEnd(*p))
            ++p;
        QByteArray line(start, p - start);
        NextLine();
        return line;
    }
    void NextLine()
    {
        while (p < end && !LineEnd(*p))
            ++p;
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        if (p < end) {
            ++p;
            ++line;
        }
    }
    bool AtLineEnd() const { return p >= end || LineEnd(*p); }
    // A field turned into a number: "-" anywhere makes it negative, "." starts the fraction,
    // the digits make the value; the field's length and decimals with it. A whole part beyond
    // what a real number holds below 2^64 sets `tooLarge`.
    double Number(int& length, int& decimals, bool& tooLarge)
    {
        unsigned long long whole = 0, fraction = 0;
        int places = 0;
        bool negative = false, inFraction = false;
        const char* start = p;
        for (; p < end && *p != ',' && !LineEnd(*p); ++p) {
            const char c = *p;
            if (c >= '0' && c <= '9') {
                const auto digit = static_cast<unsigned>(c - '0');
                if (!inFraction) {
                    if (whole > (ULLONG_MAX - digit) / 10)
                        tooLarge = true;
                    else
                        whole = whole * 10 + digit;
                } else if (places < 18) {
                    fraction = fraction * 10 + digit;
                    ++places;
                }
            } else if (c == '-') {
                negative = true;
            } else if (c == '.') {
                inFraction = true;
            }
        }
        length = static_cast<int>(p - start);
        field = start;
        decimals = places;
        // The whole parts next to 2^64 - 1 round up to 2^64 as a real number.
        if (static_cast<double>(whole) >= MaxReadNumber)
            tooLarge = true;
        const double v = static_cast<double>(whole) +
                         static_cast<double>(fraction) / FractionScale[static_cast<std::size_t>(places)];
        return negative ? -v : v;
    }
    // The text of the field Number read last.
    QByteArray LastField() const { return QByteArray(field, p - field); }
    // Past the comma that ends a field; false at the end of the line.
    bool NextField()
    {
        while (p < end && *p != ',' && !LineEnd(*p))
            ++p;
        if (p < end && *p == ',') {
            ++p;
            return true;
        }
        return false;
    }
    // The field is exactly "1".
    bool FieldIsOne() const { return p < end && *p == '1' && (p + 1 >= end || p[1] == ',' || LineEnd(p[1])); }
    std::size_t BytesLeft() const { return static_cast<std::size_t>(end - p); }
    // Ends the text after its last line end: a last line without one is a line still being
    // written (or cut off by a killed recording), not a sample.
    void DropUnendedLine()
    {
        while (end > p && !LineEnd(end[-1]))
            --end;
    }

private:
    const char* p;
    const char* end;
    const char* field = nullptr;
    int line = 1;
};

struct TSample {
    double time;
    double weight;
    quint8 states;
};

[[noreturn]] void RefuseNumber(int line, const QByteArray& field)
{
    throw kx::ViewerError(
        QStringLiteral("Line %1 of the log file: %2 is beyond the largest number a log holds")
            .arg(line)
            .arg(QString::fromLatin1(field)));
}

} // namespace

void AppendFixed(QByteArray& out, double value, int decimals)
{
    char buffer[48];
    out.append(buffer, PutFixed(buffer, value, decimals) - buffer);
}

QByteArray LogHeader(const TLogChart& chart)
{
    QByteArray out;
    out += chart.Title;
    out += "\r\n";
    for (const TLoggingInfo& c : chart.Channels) {
        out += QByteArray::number(c.Signal());
        out += ',';
    }
    out += "\r\n";
    return out;
}

namespace
{

// One sample's line, at p; past its end.
char* PutSampleLine(char* p, const TLogChart& chart, int decimals, const TStoredSample& s)
{
    p = PutTime(p, s.Time);
    *p++ = ',';
    p = PutFixed(p, s.Weight, decimals);
    for (const TLoggingInfo& c : chart.Channels) {
        *p++ = ',';
        if (c.Signal() != 0)
            *p++ = (s.States >> c.Channel()) & 1 ? '1' : '0';
    }
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

} // namespace

void AppendSampleLines(QByteArray& out, const TLogChart& chart, std::size_t first, std::size_t last)
{
    if (last <= first)
        return;
    const TSampleStore& store = chart.Store;
    const int decimals = WeightDecimals(chart);
    AppendLines(out, last - first, [&](char* p, std::size_t n) {
        return PutSampleLine(p, chart, decimals, store.At(first + n));
    });
}

QByteArray WriteLogFile(const TLogChart& chart)
{
    QByteArray all;
    WriteLogFile(chart, [&all](const QByteArray& piece) {
        all += piece;
        return true;
    });
    return all;
}

bool WriteLogFile(const TLogChart& chart, const std::function<bool(const QByteArray&)>& sink)
{
    QByteArray out = LogHeader(chart);
    const int decimals = WeightDecimals(chart);
    return PutLines(out, chart.Store, sink,
                    [&](char* p, const TStoredSample& s) { return PutSampleLine(p, chart, decimals, s); });
}

void ReadLogFile(const QByteArray& text, TLogChart& chart)
{
    TSampleStore& store = chart.Store;
    TScanner scan(text);
    const QByteArray title = scan.AtEnd() ? QByteArray() : scan.TakeLine();
    if (scan.AtEnd()) {
        chart.Title = title;
        store.Clear();
        store.WeightDecimals = 0;
        chart.Changed();
        throw kx::ViewerError(QStringLiteral("The log file has no line of channel signals"));
    }
    // The chart takes the file only once it has been read whole: a refused file leaves it as it was.
    Tcommsobj parser;
    parser.Parse(scan.TakeLine(), false, false);
    std::array<qint32, TSampleStore::ChannelCount> channelSignals{};
    for (const TLoggingInfo& c : chart.Channels) {
        qint32& signal = channelSignals[static_cast<std::size_t>(c.Channel())];
        if (!parser.GetInteger(c.Channel(), signal, 0, 10))
            signal = c.Signal();
    }

    scan.DropUnendedLine();
    // Lines in time order go straight into a store of their own, which moves to disk as it
    // grows, so that a file of any length opens. From the first line out of order on, the
    // samples are gathered and sorted once at the end: inserting each in its place would take
    // time growing with the square of the samples in a file written backwards.
    TSampleStore ordered;
    std::vector<TSample> samples;
    bool inOrder = true;
    int decimals = 0;
    while (!scan.AtEnd()) {
        if (scan.AtLineEnd()) {
            scan.NextLine();
            continue;
        }
        const int line = scan.LineNumber();
        int timeLength = 0, weightLength = 0, places = 0;
        bool timeTooLarge = false, weightTooLarge = false;
        const double t = scan.Number(timeLength, places, timeTooLarge);
        const QByteArray timeField = timeTooLarge ? scan.LastField() : QByteArray();
        if (timeLength > MaxFieldLength || !scan.NextField()) {
            scan.NextLine();
            continue;
        }
        const double y = scan.Number(weightLength, places, weightTooLarge);
        if (weightLength == 0 || weightLength > MaxFieldLength) {
            scan.NextLine();
            continue;
        }
        if (timeTooLarge)
            RefuseNumber(line, timeField);
        if (weightTooLarge)
            RefuseNumber(line, scan.LastField());
        decimals = std::max(decimals, places);
        quint8 states = 0;
        for (int channel = 0; channel < TSampleStore::ChannelCount && scan.NextField(); ++channel) {
            if (scan.FieldIsOne() && channelSignals[static_cast<std::size_t>(channel)] != 0)
                states |= static_cast<quint8>(1u << channel);
        }
        scan.NextLine();
        if (inOrder && (ordered.Empty() || t >= ordered.Time(ordered.Count() - 1))) {
            ordered.Add(t, y, states);
            continue;
        }
        if (inOrder) {
            inOrder = false;
            samples.reserve(ordered.Count() + scan.BytesLeft() / 24 + 16);
            std::vector<TStoredSample> chunk;
            for (std::size_t first = 0; first < ordered.Count(); first += chunk.size()) {
                chunk.resize(std::min(LinesAtOnce, ordered.Count() - first));
                ordered.Read(first, chunk);
                for (const TStoredSample& s : chunk)
                    samples.push_back({s.Time, s.Weight, s.States});
            }
            ordered.Clear();
        }
        samples.push_back({t, y, states});
    }
    chart.Title = title;
    for (TLoggingInfo& c : chart.Channels)
        c.SetSignal(channelSignals[static_cast<std::size_t>(c.Channel())]);
    chart.WeightInLegend = true;
    if (inOrder) {
        store.Swap(ordered);
    } else {
        // Samples of the same time keep the order of their lines.
        std::stable_sort(samples.begin(), samples.end(),
                         [](const TSample& a, const TSample& b) { return a.time < b.time; });
        store.Clear();
        store.Reserve(samples.size());
        for (const TSample& sample : samples)
            store.Add(sample.time, sample.weight, sample.states);
    }
    store.WeightDecimals = decimals;
    chart.Changed();
}

QByteArray WriteCsv(const TLogChart& chart)
{
    QByteArray all;
    WriteCsv(chart, [&all](const QByteArray& piece) {
        all += piece;
        return true;
    });
    return all;
}

bool WriteCsv(const TLogChart& chart, const std::function<bool(const QByteArray&)>& sink)
{
    QByteArray out;
    out += "Time (s)," + chart.WeightTitle();
    for (const TLoggingInfo& c : chart.Channels) {
        if (c.Signal() != 0)
            out += ',' + c.Title();
    }
    out += "\r\n";
    const int decimals = WeightDecimals(chart);
    return PutLines(out, chart.Store, sink, [&](char* p, const TStoredSample& s) {
        p = PutFixed(p, s.Time, 3);
        *p++ = ',';
        p = PutFixed(p, s.Weight, decimals);
        for (const TLoggingInfo& c : chart.Channels) {
            if (c.Signal() != 0) {
                *p++ = ',';
                *p++ = (s.States >> c.Channel()) & 1 ? '1' : '0';
            }
        }
        *p++ = '\r';
        *p++ = '\n';
        return p;
    });
}

static void SaveStreamed(const QString& path,
                         const std::function<bool(const std::function<bool(const QByteArray&)>&)>& write)
{
    QString why;
    const bool saved = kx::WriteFileReplacingWith(
        path,
        [&](const kx::TChunkWriter& chunk) {
            return write([&](const QByteArray& piece) { return chunk(piece.constData(), piece.size()); });
        },
        &why);
    if (!saved)
        throw kx::ViewerError(QStringLiteral("Cannot write %1: %2").arg(path, why));
}

void SaveLogFile(const QString& path, const TLogChart& chart)
{
    SaveStreamed(path, [&](const auto& sink) { return WriteLogFile(chart, sink); });
}

void SaveCsvFile(const QString& path, const TLogChart& chart)
{
    SaveStreamed(path, [&](const auto& sink) { return WriteCsv(chart, sink); });
}

void SaveFile(const QString& path, const QByteArray& content)
{
    QString why;
    if (!kx::WriteFileReplacing(path, content, &why))
        throw kx::ViewerError(QStringLiteral("Cannot write %1: %2").arg(path, why));
}

void CheckWritable(const QString& path)
{
    const QFileInfo target(path);
    const auto fail = [&path](const QString& why) {
        throw kx::ViewerError(QStringLiteral("Cannot write %1: %2").arg(path, why));
    };
    if (target.isDir())
        fail(QStringLiteral("it is a folder"));
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        fail(QStringLiteral("no folder %1").arg(QDir::toNativeSeparators(folder.filePath())));
    // SaveFile writes a file beside the target and renames it: the folder must take a new file.
    QTemporaryFile probe(folder.filePath() + QStringLiteral("/.kx7300-XXXXXX"));
    if (!probe.open())
        fail(probe.errorString());
}

void OpenLogFile(const QString& path, TLogChart& chart)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw kx::ViewerError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    // The file stays mapped (and is unmapped by QFile) only while it is read.
    if (const uchar* data = size > 0 ? file.map(0, size) : nullptr)
        ReadLogFile(QByteArray::fromRawData(reinterpret_cast<const char*>(data), size), chart);
    else
        ReadLogFile(file.readAll(), chart);
}

QByteArray LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw kx::ViewerError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

} // namespace LogFile
