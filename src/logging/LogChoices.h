#pragma once
// TLogChoices: what the logging dialog asks before a log starts, as a plain value: the sample
// rate and the signal of each digital channel. The command line fills one from its options.
#include <array>

enum TLogMode { lgStopped = 0, lgContinuous = 1, lgPolled = 2 };

struct TLogChoices {
    // "Auto", "10 Hz", "1 Hz", "10 Seconds".
    static constexpr std::array<int, 4> RatePeriodsMs{0, 100, 1000, 10000};
    static constexpr std::array<const char*, 4> RateNames{"Auto", "10 Hz", "1 Hz", "10 Seconds"};

    int RateIndex = 0;
    std::array<int, 8> Signals{}; // SignalNames index of each channel

    int GetSamplePeriodMs() const
    {
        return RateIndex >= 0 && RateIndex < 4 ? RatePeriodsMs[static_cast<std::size_t>(RateIndex)] : 0;
    }
    TLogMode GetLogMode() const { return GetSamplePeriodMs() == 0 ? lgContinuous : lgPolled; }
    int GetSignal(int channel) const
    {
        return channel >= 0 && channel < 8 ? Signals[static_cast<std::size_t>(channel)] : 0;
    }
};
