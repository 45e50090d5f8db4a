#include "SampleStore.h"

#include <algorithm>

void TSampleStore::Add(double time, double weight, quint8 states)
{
    if (FTime.empty()) {
        FMinWeight = FMaxWeight = weight;
    } else {
        FMinWeight = std::min(FMinWeight, weight);
        FMaxWeight = std::max(FMaxWeight, weight);
    }
    FEverOn |= states;
    FEverOff |= static_cast<quint8>(~states);
    if (FTime.empty() || time >= FTime.back()) {
        FTime.push_back(time);
        FWeight.push_back(weight);
        FStates.push_back(states);
        return;
    }
    const auto at = UpperBound(time);
    FTime.insert(FTime.begin() + static_cast<std::ptrdiff_t>(at), time);
    FWeight.insert(FWeight.begin() + static_cast<std::ptrdiff_t>(at), weight);
    FStates.insert(FStates.begin() + static_cast<std::ptrdiff_t>(at), states);
}

void TSampleStore::Clear()
{
    FTime.clear();
    FWeight.clear();
    FStates.clear();
    FEverOn = FEverOff = 0;
    FMinWeight = FMaxWeight = 0;
}

void TSampleStore::Reserve(std::size_t n)
{
    FTime.reserve(n);
    FWeight.reserve(n);
    FStates.reserve(n);
}

std::size_t TSampleStore::LowerBound(double t) const
{
    return static_cast<std::size_t>(std::lower_bound(FTime.begin(), FTime.end(), t) - FTime.begin());
}

std::size_t TSampleStore::UpperBound(double t) const
{
    return static_cast<std::size_t>(std::upper_bound(FTime.begin(), FTime.end(), t) - FTime.begin());
}

void TSampleStore::SpreadEqualTimes()
{
    const std::size_t n = FTime.size();
    if (n < 3)
        return;
    const double last = FTime[n - 1];
    std::size_t first = n - 1; // first sample of the run sharing the last time stamp
    while (first > 0 && FTime[first - 1] == last)
        --first;
    if (first == 0 || first == n - 1)
        return;
    const double before = FTime[first - 1];
    const std::size_t run = n - first; // samples from `first` to the last
    for (std::size_t j = 0; j + 1 < run; ++j)
        FTime[first + j] = before + (last - before) * static_cast<double>(j + 1) / static_cast<double>(run);
}

std::size_t TSampleStore::BytesHeld() const
{
    return FTime.capacity() * sizeof(double) + FWeight.capacity() * sizeof(double) + FStates.capacity();
}
