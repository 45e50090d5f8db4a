// What triggers cost a sample: a million samples (eight minutes at 2000 a second) put into
// the sample store directly, as without triggers, and through the trigger core with five
// triggers in mark and in capture mode (ten seconds kept before each firing). The weight
// steps every 30 s, so the triggers fire now and then, as on a scale at work.
#include "LogTrigger.h"
#include "SampleStore.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace
{

constexpr std::size_t Samples = 1'000'000;
constexpr double Rate = 2000;

std::vector<TTriggerSample> Series()
{
    std::vector<TTriggerSample> samples(Samples);
    for (std::size_t i = 0; i < Samples; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const bool loaded = std::fmod(t, 60) >= 30;
        const double noise = static_cast<double>((i * 7919) % 11) / 10 - 0.5;
        const bool moving = std::fmod(t, 30) < 1.5;
        samples[i] = {t, (loaded ? 1500.0 : 0.0) + noise, static_cast<quint8>(loaded ? 1 : 0), moving};
    }
    return samples;
}

const std::vector<TTriggerSample>& TheSeries()
{
    static const std::vector<TTriggerSample> series = Series();
    return series;
}

void Run(benchmark::State& state, const TTriggerSetup* setup)
{
    const std::vector<TTriggerSample>& series = TheSeries();
    std::size_t kept = 0, fired = 0;
    for (auto _ : state) {
        TSampleStore store;
        TLogTrigger trigger;
        if (setup)
            trigger.Setup(*setup, 0.1);
        const auto keep = [&](const TTriggerSample& s) { store.Add(s.Time, s.Weight, s.States); };
        for (const TTriggerSample& s : series) {
            if (setup)
                fired += trigger.Feed(s, keep).size();
            else
                keep(s);
        }
        kept = store.Count();
        benchmark::DoNotOptimize(store.Count());
    }
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(Samples) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["fired"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
}

TTriggerSetup FiveTriggers(bool capture)
{
    TTriggerSetup setup;
    for (const char* text : {"weight>1000", "weight<100", "rate>500", "motion", "ch1"})
        setup.Triggers.push_back(*ParseTrigger(QString::fromLatin1(text), nullptr));
    setup.Capture = capture;
    setup.PreSeconds = 10;
    setup.PostSeconds = 2;
    return setup;
}

void BM_StoreWithoutTriggers_1M(benchmark::State& state)
{
    Run(state, nullptr);
}
BENCHMARK(BM_StoreWithoutTriggers_1M)->Unit(benchmark::kMillisecond);

void BM_FiveTriggersMark_1M(benchmark::State& state)
{
    const TTriggerSetup setup = FiveTriggers(false);
    Run(state, &setup);
}
BENCHMARK(BM_FiveTriggersMark_1M)->Unit(benchmark::kMillisecond);

void BM_FiveTriggersCapture_1M(benchmark::State& state)
{
    const TTriggerSetup setup = FiveTriggers(true);
    Run(state, &setup);
}
BENCHMARK(BM_FiveTriggersCapture_1M)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
