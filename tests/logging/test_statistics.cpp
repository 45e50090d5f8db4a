// Statistics of the weights: known series (none, one, constant, a large offset that a sum of
// squares cannot carry, more samples than one block), ranges by time, and the printed lines.
#include "LogStatistics.h"
#include "SampleStore.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// The weights, half a second apart from 0 s.
void Fill(TSampleStore& store, const std::vector<double>& weights)
{
    for (std::size_t i = 0; i < weights.size(); ++i)
        store.Add(static_cast<double>(i) * 0.5, weights[i], 0);
}

std::vector<double> Alternating(double low, double high, int n)
{
    std::vector<double> w;
    for (int i = 0; i < n; ++i)
        w.push_back(i % 2 ? high : low);
    return w;
}

} // namespace

TEST(WeightStatistics, KnownSeries)
{
    struct Case {
        const char* name;
        std::vector<double> weights;
        std::size_t count;
        double mean, stdDev, min, max;
    };
    const Case cases[] = {
        {"none", {}, 0, 0, 0, 0, 0},
        {"one", {-3.25}, 1, -3.25, 0, -3.25, -3.25},
        {"constant", std::vector<double>(5000, 1234.56), 5000, 1234.56, 0, 1234.56, 1234.56},
        {"textbook", {2, 4, 4, 4, 5, 5, 7, 9}, 8, 5, std::sqrt(32.0 / 7), 2, 9},
        // x * x loses the 4 to 16 at 1e9: sum-of-squares formulas give 0 or a negative variance.
        {"large offset",
         {1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16},
         4,
         1e9 + 10,
         std::sqrt(30.0),
         1e9 + 4,
         1e9 + 16},
        // Spread over several blocks, each with its own base.
        {"many at an offset", Alternating(999999.99, 1000000.01, 10001), 10001, 1000000 - 0.01 / 10001,
         0.02 * std::sqrt(5000.0 * 5001 / 10001 / 10000), 999999.99, 1000000.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSampleStore store;
        Fill(store, c.weights);
        const TWeightStatistics s = WeightStatistics(store, 0, store.Count());
        EXPECT_EQ(s.Count, c.count);
        EXPECT_NEAR(s.Mean, c.mean, std::abs(c.mean) * 1e-15 + 1e-12);
        EXPECT_NEAR(s.StdDev, c.stdDev, c.stdDev * 1e-6);
        EXPECT_EQ(s.Min, c.min);
        EXPECT_EQ(s.Max, c.max);
        EXPECT_EQ(s.PeakToPeak(), c.max - c.min);
    }
}

// A long span is summed from the store's summary and the samples at its ends: the same figures
// as from every sample, for spans that start and end anywhere in its blocks.
TEST(WeightStatistics, LongSpansComeFromTheSummaryWithTheFiguresOfEverySample)
{
    QTemporaryDir dir;
    TSampleStore::SpillFolder = dir.path();
    TSampleStore store;
    const std::size_t n = (std::size_t(5) << 19) + 777; // past two blocks of the top level
    std::vector<double> weights(n);
    for (std::size_t i = 0; i < n; ++i) {
        weights[i] = 1000.0 + static_cast<double>((i * 7919) % 2001) / 100.0 - (i % 3 ? 0 : 0.37);
        store.Add(static_cast<double>(i) * 0.0005, weights[i], 0);
    }
    // One put in among the earlier ones sums the summary again from there.
    store.Add(200000.5 * 0.0005, 1234.5, 0);
    weights.insert(weights.begin() + 200001, 1234.5);
    ASSERT_EQ(store.Weight(200001), 1234.5);
    const std::pair<std::size_t, std::size_t> spans[] = {{0, n},
                                                         {1, n - 1},
                                                         {4095, 4097 * 300},
                                                         {std::size_t(1) << 20, std::size_t(2) << 20},
                                                         {12345, 2345678}};
    for (const auto& [first, last] : spans) {
        SCOPED_TRACE(testing::Message() << first << " to " << last);
        long double sum = 0;
        for (std::size_t i = first; i < last; ++i)
            sum += weights[i];
        const long double mean = sum / static_cast<long double>(last - first);
        long double squares = 0;
        for (std::size_t i = first; i < last; ++i)
            squares += (weights[i] - mean) * (weights[i] - mean);
        const double sd =
            std::sqrt(static_cast<double>(squares / static_cast<long double>(last - first - 1)));
        const TWeightStatistics s = WeightStatistics(store, first, last);
        EXPECT_EQ(s.Count, last - first);
        EXPECT_NEAR(s.Mean, static_cast<double>(mean), 1e-9);
        EXPECT_NEAR(s.StdDev, sd, sd * 1e-9);
        EXPECT_EQ(s.Min, *std::min_element(weights.begin() + static_cast<std::ptrdiff_t>(first),
                                           weights.begin() + static_cast<std::ptrdiff_t>(last)));
        EXPECT_EQ(s.Max, *std::max_element(weights.begin() + static_cast<std::ptrdiff_t>(first),
                                           weights.begin() + static_cast<std::ptrdiff_t>(last)));
    }
    TSampleStore::SpillFolder.clear();
}

TEST(WeightStatistics, ATimeRangeTakesTheSamplesAtBothEndsInEitherOrder)
{
    TSampleStore store;
    Fill(store, {1, 2, 3, 4, 5, 6}); // at 0, 0.5 ... 2.5 s
    struct Case {
        double a, b;
        std::size_t count;
        double mean;
    };
    const Case cases[] = {
        {0.5, 1.5, 3, 3}, {1.5, 0.5, 3, 3}, {0.6, 0.9, 0, 0}, {-10, 10, 6, 3.5}, {2.5, 2.5, 1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        const TWeightStatistics s = WeightStatisticsBetween(store, c.a, c.b);
        EXPECT_EQ(s.Count, c.count);
        EXPECT_DOUBLE_EQ(s.Mean, c.mean);
    }
    EXPECT_EQ(WeightStatistics(store, 4, 100).Count, 2u);
}

TEST(WeightStatistics, LinesNameEachValueWithTheUnitAndTheWeightsDecimals)
{
    TSampleStore store;
    Fill(store, {12.30, 12.40, 12.35});
    const TWeightStatistics s = WeightStatistics(store, 0, store.Count());
    EXPECT_EQ(StatisticsText(s, "kg", 2).toStdString(), "count: 3\n"
                                                        "mean: 12.350 kg\n"
                                                        "standard deviation: 0.050 kg\n"
                                                        "minimum: 12.30 kg\n"
                                                        "maximum: 12.40 kg\n"
                                                        "peak to peak: 0.10 kg\n");
    TSampleStore single;
    Fill(single, {-7});
    EXPECT_EQ(StatisticsText(WeightStatistics(single, 0, 1), "(none)", 0).toStdString(),
              "count: 1\nmean: -7.0\nstandard deviation: 0.0\nminimum: -7\nmaximum: -7\npeak to peak: 0\n");
    EXPECT_EQ(StatisticsText(TWeightStatistics{}, "kg", 2), "count: 0\n");
    EXPECT_EQ(StatisticsFields(s, "t", 1, ',')[1].second, "12,35 t");
}
