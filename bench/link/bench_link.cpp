// Reply assembly and parsing at display-poll rates, each beside a baseline of the same run:
// memchr over the same stream for the assembly, QByteArray::split for the parser.
#include "CommandLink.h"
#include "comms.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstring>

namespace
{

const QByteArray DisplayReply = "02020202020200000000";
constexpr int StreamReplies = 20000;
constexpr int ChunkSize = 4096; // the serial port's receive buffer

QByteArray displayStream()
{
    QByteArray stream;
    for (int i = 0; i < StreamReplies; ++i)
        stream += DisplayReply + '\r';
    return stream;
}

void countStream(benchmark::State& state, const QByteArray& stream)
{
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.SetItemsProcessed(state.iterations() * StreamReplies);
}

void BM_StreamBaseline_Memchr(benchmark::State& state)
{
    const QByteArray stream = displayStream();
    for (auto _ : state) {
        qint64 replies = 0;
        const char* p = stream.constData();
        const char* end = p + stream.size();
        while (const void* hit = std::memchr(p, '\r', static_cast<size_t>(end - p))) {
            ++replies;
            p = static_cast<const char*>(hit) + 1;
        }
        benchmark::DoNotOptimize(replies);
    }
    countStream(state, stream);
}

// Assembly and routing: mode 0 joins and dispatches only, mode 1 also parses each reply
// and hands its display data to the LCD's sink.
void BM_ReceiveData_DisplayStream(benchmark::State& state)
{
    const QByteArray stream = displayStream();
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < stream.size(); at += ChunkSize)
        chunks << stream.mid(at, ChunkSize);
    TCommandLink link;
    link.SetLinkMode(state.range(0) ? lmDisplay : lmIdle);
    qint64 shown = 0;
    QObject::connect(&link, &TCommandLink::DisplayData, &link,
                     [&shown](TLinkMode, const QByteArray& data) { shown += data.size(); });
    for (auto _ : state) {
        for (const QByteArray& chunk : chunks)
            link.ReceiveData(chunk);
    }
    benchmark::DoNotOptimize(shown);
    countStream(state, stream);
}

void BM_ParseBaseline_Split(benchmark::State& state)
{
    for (auto _ : state) {
        QList<QByteArray> fields = DisplayReply.split(',');
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Parse_DisplayReply(benchmark::State& state)
{
    Tcommsobj parser;
    QByteArray text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Parse(DisplayReply, true));
        benchmark::DoNotOptimize(parser.GetText(0, text, 12, 100));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_StreamBaseline_Memchr);
BENCHMARK(BM_ReceiveData_DisplayStream)->Arg(0)->Arg(1);
BENCHMARK(BM_ParseBaseline_Split);
BENCHMARK(BM_Parse_DisplayReply);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the link is a QObject
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
