#pragma once
// Statistics of the logged weights over a range of samples, as a technician checks a scale's
// stability with them: count, mean, standard deviation, smallest, largest and peak to peak.
// A pure function of the samples, read through the store's accessors only.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

class TSampleStore;

struct TWeightStatistics {
    std::size_t Count = 0;
    double Mean = 0;
    // Of the samples as a sample of the weight (divided by count - 1); 0 for fewer than two.
    double StdDev = 0;
    double Min = 0;
    double Max = 0;
    double PeakToPeak() const { return Max - Min; }
};

// Of the samples first to last (not included); a range beyond the store ends with it.
TWeightStatistics WeightStatistics(const TSampleStore& store, std::size_t first, std::size_t last);
// Of the samples from time a to time b, both included, in either order.
TWeightStatistics WeightStatisticsBetween(const TSampleStore& store, double a, double b);

// The statistics as (name, value) pairs: "count" and, with samples, "mean", "standard
// deviation", "minimum", "maximum" and "peak to peak", each a number with the unit after a space
// (none for "(none)" or no unit). Minimum, maximum and peak to peak have the weight's decimals,
// the mean and the standard deviation one more (they fall between the steps of the display).
std::vector<std::pair<QString, QString>> StatisticsFields(const TWeightStatistics& statistics,
                                                          const QByteArray& units, int decimals,
                                                          char separator = '.');
// " kg": the unit after a space, or nothing for "(none)" or no unit.
QString UnitSuffix(const QByteArray& units);
// One "name: value" line each, as the command line prints them.
QString StatisticsText(const TWeightStatistics& statistics, const QByteArray& units, int decimals);
