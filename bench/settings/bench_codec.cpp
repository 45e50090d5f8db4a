// The settings codec's hot paths: a record's commands written into a second record, and
// the 58 reply lines of a full read taken into a record, beside splitting the same lines at
// commas as the baseline of this run.
#include "SettingsRecord.h"

#include <benchmark/benchmark.h>

namespace
{

TdataM90 SampleRecord()
{
    TdataM90 r;
    r.UnitName = "Silo 4";
    r.WeighMode = 1, r.DecimalPoint = 2, r.FullScale1 = 300000, r.FullScale2 = 600000, r.Resolution1 = 3;
    r.EthDhcp = 0, r.EthAddress = "192.168.10.42", r.EthHostname = "silo-4";
    for (int i = 0; i < 6; ++i)
        r.HeaderLines[i] = "ACME Grain, Weighbridge " + QByteArray::number(i + 1);
    r.PrintFormat = "\\G\\N\\T,date";
    for (int i = 0; i < 8; ++i)
        r.Setpoints[i].Type = 1, r.SetpointValues[i].Target = 1000 * (i + 1);
    return r;
}

// What a full read collects: each reply behind its prefix.
QList<QByteArray> CollectedReplies()
{
    QList<QByteArray> lines = SampleRecord().GetCommands();
    lines.removeAt(24); // the second auto format line has no query of its own
    lines[0] = "IDN\"Silo 4\",\"A12345\",\"1.02\"";
    lines += {"LDW120", "LWT20450", "WFP5"};
    for (int n = 1; n <= 5; ++n)
        lines.append("LIC" + QByteArray::number(n) + "," + QByteArray::number(n * 20) + "," +
                     QByteArray::number(n * 60000));
    return lines;
}

void BM_CommandsRoundTrip(benchmark::State& state)
{
    const TdataM90 source = SampleRecord();
    TdataM90 target;
    for (auto _ : state) {
        target.ApplyLines(source.GetCommands());
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("round trips");
}
BENCHMARK(BM_CommandsRoundTrip);

void BM_ApplyCollectedReplies(benchmark::State& state)
{
    const QList<QByteArray> lines = CollectedReplies();
    TdataM90 target;
    for (auto _ : state) {
        target.ApplyLines(lines);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
    state.SetLabel(QByteArray::number(lines.size()).toStdString() + " lines");
}
BENCHMARK(BM_ApplyCollectedReplies);

void BM_BaselineSplitAtCommas(benchmark::State& state)
{
    const QList<QByteArray> lines = CollectedReplies();
    for (auto _ : state) {
        for (const QByteArray& line : lines) {
            QList<QByteArray> fields = line.split(',');
            benchmark::DoNotOptimize(fields);
        }
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
    state.SetLabel(QByteArray::number(lines.size()).toStdString() + " lines");
}
BENCHMARK(BM_BaselineSplitAtCommas);

} // namespace

BENCHMARK_MAIN();
