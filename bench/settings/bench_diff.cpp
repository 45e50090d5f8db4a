// The comparison shown before every write: two full records compared in the pages' words,
// beside what every write already does, its working record's commands less the instrument
// copy's, as the baseline of this run.
#include "SettingsDiff.h"
#include "SettingsRecord.h"
#include "ValueText.h"

#include <benchmark/benchmark.h>

namespace
{

// Two records that differ in a setting of every page.
std::pair<TdataM90, TdataM90> Records()
{
    TdataM90 a, b;
    a.DecimalPoint = b.DecimalPoint = 2;
    b.Units = 3, b.FullScale1 = 300000, b.Motion = 0, b.Buzzer = 1, b.SerialPorts[1].Baud = 6;
    b.UnitName = "Silo 4", b.EthHostname = "silo-4";
    for (int i = 0; i < 8; ++i)
        b.SetpointValues[i].Target = 1000 * (i + 1);
    return {a, b};
}

void BM_WriteChangesBaseline(benchmark::State& state)
{
    const auto [a, b] = Records();
    for (auto _ : state) {
        QList<QByteArray> changes = b.GetCommands();
        RemoveCommon(changes, a.GetCommands());
        benchmark::DoNotOptimize(changes);
    }
}
BENCHMARK(BM_WriteChangesBaseline);

void BM_CompareSettings(benchmark::State& state)
{
    const auto [a, b] = Records();
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareSettings(a, b, '.'));
}
BENCHMARK(BM_CompareSettings);

} // namespace

BENCHMARK_MAIN();
