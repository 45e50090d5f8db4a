#include "LogStatistics.h"

#include "LogFile.h"
#include "SampleStore.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Sums of the differences from a block's first weight, which lies among the block's weights:
// the square of a difference then never outgrows the spread it measures, whatever the offset
// of the weights (1000000.01 kg and 1000000.02 kg keep their 0.01 kg). The store's summary
// keeps the same sums for its longer blocks.
constexpr std::size_t BlockSize = 1024;

// Count, mean and sum of squared deviations of a part of the samples.
struct TPart {
    double Count = 0;
    double Mean = 0;
    double SquaredDeviations = 0;
};

// The two parts as one (the pairwise update of Chan, Golub and LeVeque).
void Merge(TPart& into, const TPart& part)
{
    if (into.Count == 0) {
        into = part;
        return;
    }
    const double count = into.Count + part.Count;
    const double delta = part.Mean - into.Mean;
    into.Mean += delta * part.Count / count;
    into.SquaredDeviations += part.SquaredDeviations + delta * delta * into.Count * part.Count / count;
    into.Count = count;
}

QString Number(double value, int decimals, char separator)
{
    QByteArray text;
    LogFile::AppendFixed(text, value, decimals);
    if (separator != '.')
        text.replace('.', separator);
    return QString::fromLatin1(text);
}

} // namespace

TWeightStatistics WeightStatistics(const TSampleStore& store, std::size_t first, std::size_t last)
{
    last = std::min(last, store.Count());
    TWeightStatistics s;
    if (first >= last)
        return s;
    TPart all;
    s.Min = HUGE_VAL;
    s.Max = -HUGE_VAL;
    // Samples read from the store, in blocks with a base of their own.
    std::vector<TStoredSample> chunk;
    const auto fromSamples = [&](std::size_t from, std::size_t to) {
        for (std::size_t block = from; block < to; block += BlockSize) {
            chunk.resize(std::min(to, block + BlockSize) - block);
            store.Read(block, chunk);
            const double base = chunk.front().Weight;
            double sum = 0, squares = 0;
            for (const TStoredSample& sample : chunk) {
                const double d = sample.Weight - base;
                sum += d;
                squares += d * d;
                s.Min = std::min(s.Min, sample.Weight);
                s.Max = std::max(s.Max, sample.Weight);
            }
            const auto n = static_cast<double>(chunk.size());
            Merge(all, {n, base + sum / n, std::max(0.0, squares - sum * sum / n)});
        }
    };
    // The whole blocks of the summary in between, each from the highest level that fits: a
    // span of any length costs a few blocks and the samples at its two ends.
    const std::size_t unit = TSampleStore::BlockSamples(TSampleStore::SumsFromLevel);
    const std::size_t inner = std::min(last, (first + unit - 1) / unit * unit);
    const std::size_t innerEnd = std::max(inner, last / unit * unit);
    fromSamples(first, inner);
    for (std::size_t at = inner; at < innerEnd;) {
        int level = TSampleStore::SummaryLevels - 1;
        while (level > TSampleStore::SumsFromLevel && (at % TSampleStore::BlockSamples(level) != 0 ||
                                                       at + TSampleStore::BlockSamples(level) > innerEnd))
            --level;
        const std::size_t size = TSampleStore::BlockSamples(level);
        const std::size_t index = at / size;
        const TSampleBlock& block = store.Block(level, index);
        const TBlockSums& sums = store.Sums(level, index);
        const auto n = static_cast<double>(size);
        Merge(all, {n, sums.Base + sums.Sum / n, std::max(0.0, sums.Squares - sums.Sum * sums.Sum / n)});
        s.Min = std::min(s.Min, block.Min);
        s.Max = std::max(s.Max, block.Max);
        at += size;
    }
    fromSamples(innerEnd, last);
    s.Count = last - first;
    // The mean of weights that are all one value is that value, not a sum's rounding of it.
    s.Mean = s.Min == s.Max ? s.Min : std::clamp(all.Mean, s.Min, s.Max);
    s.StdDev = s.Count < 2 ? 0 : std::sqrt(all.SquaredDeviations / static_cast<double>(s.Count - 1));
    return s;
}

TWeightStatistics WeightStatisticsBetween(const TSampleStore& store, double a, double b)
{
    if (b < a)
        std::swap(a, b);
    return WeightStatistics(store, store.LowerBound(a), store.UpperBound(b));
}

std::vector<std::pair<QString, QString>>
StatisticsFields(const TWeightStatistics& statistics, const QByteArray& units, int decimals, char separator)
{
    std::vector<std::pair<QString, QString>> fields{
        {QStringLiteral("count"), QString::number(statistics.Count)}};
    if (statistics.Count == 0)
        return fields;
    const QString unit = UnitSuffix(units);
    decimals = std::clamp(decimals, 0, 8);
    const auto add = [&](const char* name, double value, int places) {
        fields.emplace_back(QLatin1String(name), Number(value, places, separator) + unit);
    };
    add("mean", statistics.Mean, decimals + 1);
    add("standard deviation", statistics.StdDev, decimals + 1);
    add("minimum", statistics.Min, decimals);
    add("maximum", statistics.Max, decimals);
    add("peak to peak", statistics.PeakToPeak(), decimals);
    return fields;
}

QString UnitSuffix(const QByteArray& units)
{
    return units.isEmpty() || units == "(none)" ? QString() : QLatin1Char(' ') + QString::fromLatin1(units);
}

QString StatisticsText(const TWeightStatistics& statistics, const QByteArray& units, int decimals)
{
    QString text;
    for (const auto& [name, value] : StatisticsFields(statistics, units, decimals))
        text += name + QStringLiteral(": ") + value + QLatin1Char('\n');
    return text;
}
