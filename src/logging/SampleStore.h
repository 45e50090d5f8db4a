#pragma once
// TSampleStore: the logged samples in columns of their own, apart from any drawing: the time
// in seconds since the start of logging, the weight in the indicator's units, and one byte
// with the state of the eight digital channels. Samples are kept in ascending order of time.
#include <QtGlobal>
#include <cstddef>
#include <vector>

class TSampleStore
{
public:
    static constexpr int ChannelCount = 8;

    std::size_t Count() const { return FTime.size(); }
    bool Empty() const { return FTime.empty(); }
    double Time(std::size_t i) const { return FTime[i]; }
    double Weight(std::size_t i) const { return FWeight[i]; }
    quint8 States(std::size_t i) const { return FStates[i]; }
    bool State(std::size_t i, int channel) const { return (FStates[i] >> channel) & 1; }
    const double* Times() const { return FTime.data(); }
    const double* Weights() const { return FWeight.data(); }
    const quint8* StateBytes() const { return FStates.data(); }

    // A sample later than (or as late as) the last one is appended; an earlier one is put
    // in its place, after the samples of the same time.
    void Add(double time, double weight, quint8 states);
    void Clear();
    void Reserve(std::size_t n);

    // Smallest and largest weight; 0 and 0 when empty.
    double MinWeight() const { return Empty() ? 0 : FMinWeight; }
    double MaxWeight() const { return Empty() ? 0 : FMaxWeight; }
    // Channels that were on, and off, in at least one sample.
    quint8 EverOn() const { return FEverOn; }
    quint8 EverOff() const { return FEverOff; }

    // Decimals the weights carry (never below 0); the log file writes at least two.
    int WeightDecimals = 0;

    // Index of the first sample at or after time t.
    std::size_t LowerBound(double t) const;
    // Index of the first sample after time t.
    std::size_t UpperBound(double t) const;

    // When the newest samples share one time stamp (replies read in one piece), spreads all
    // but the last of them evenly back towards the time stamp before them.
    void SpreadEqualTimes();

    // Memory held, for the figures: the capacity of the columns.
    std::size_t BytesHeld() const;

private:
    std::vector<double> FTime;
    std::vector<double> FWeight;
    std::vector<quint8> FStates;
    double FMinWeight = 0;
    double FMaxWeight = 0;
    quint8 FEverOn = 0;
    quint8 FEverOff = 0;
};
