// Repaint of the LCD with the real segment map, against a plain copy of the same rectangle
// (the least a full repaint can cost); scaling of both maps; decoding the panel picture.
#include "PanelImage.h"
#include "pexlcd2.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>

namespace
{

const QString Bin = QStringLiteral(KX_BIN_DIR "/");

// "-12.345 kg NET" as the indicator reports it: digits " 12345" with the point after digit 2,
// the minus sign, NET and kg.
const QByteArray Weight = "0060DBF266B6C1000000";

struct Scene {
    QImage canvas;
    TPexLCD lcd;
    int left, top, width, height;

    Scene(int scale, const QByteArray& display)
    {
        const int w = 1400 * scale, h = 650 * scale;
        canvas = QImage(w, h, QImage::Format_RGB32);
        canvas.fill(qRgb(30, 40, 35));
        left = w * 100 / 1000;
        top = h * 90 / 1000;
        width = 650 * w / 1000;
        height = 360 * h / 1000;
        lcd.LoadMap(width, height, Bin + "vKX7300lcd.PB2");
        lcd.CaptureBackground(left, top, canvas, height, width);
        lcd.SetDisplayData(display);
    }
};

bool haveData(benchmark::State& state)
{
    if (QFile::exists(Bin + "vKX7300lcd.PB2"))
        return true;
    state.SkipWithError("panel data missing: build the panel_data target first");
    return false;
}

void BM_PlainCopy(benchmark::State& state)
{
    if (!haveData(state))
        return;
    Scene scene(static_cast<int>(state.range(0)), Weight);
    const QImage& from = scene.lcd.Background();
    for (auto _ : state) {
        for (int y = 0; y < from.height(); ++y)
            std::memcpy(scene.canvas.scanLine(scene.top + y) + scene.left * 4, from.constScanLine(y),
                        static_cast<size_t>(from.width()) * 4);
        benchmark::DoNotOptimize(scene.canvas.constBits());
    }
}

// Repaints of the LCD showing display; beforeEach runs ahead of every repaint.
void paint(benchmark::State& state, const QByteArray& display,
           const std::function<void(TPexLCD&)>& beforeEach)
{
    if (!haveData(state))
        return;
    Scene s(static_cast<int>(state.range(0)), display);
    for (auto _ : state) {
        beforeEach(s.lcd);
        s.lcd.Paint(s.left, s.top, s.canvas, s.height, s.width);
        benchmark::DoNotOptimize(s.canvas.constBits());
    }
}

void BM_PaintWeight(benchmark::State& state)
{
    paint(state, Weight, [](TPexLCD&) {});
}

void BM_PaintAllLit(benchmark::State& state)
{
    paint(state, QByteArray(20, 'F'), [](TPexLCD&) {});
}

// The display changing on every repaint: nearly every segment toggles.
void BM_PaintAlternating(benchmark::State& state)
{
    const QByteArray patterns[] = {Weight, QByteArray(20, 'F')};
    int next = 0;
    paint(state, Weight, [&](TPexLCD& lcd) { lcd.SetDisplayData(patterns[next ^= 1]); });
}

// A repaint after a new background, map or colour: the LCD composed afresh.
void BM_PaintAfresh(benchmark::State& state)
{
    paint(state, Weight, [](TPexLCD& lcd) { lcd.SetOnColour(QColor(208, 255, 0)); });
}

void BM_AssignScaledTo1920(benchmark::State& state, const char* file)
{
    TPexBitmap source;
    if (!QFile::exists(Bin + file)) {
        state.SkipWithError("panel data missing: build the panel_data target first");
        return;
    }
    source.LoadFromFile(Bin + file);
    const int height = source.Height() * 1920 / source.Width();
    TPexBitmap scaled;
    for (auto _ : state) {
        scaled.AssignScaled(source, 1920, height);
        benchmark::DoNotOptimize(scaled.CodeRow(0));
    }
}

void BM_JpegDecode(benchmark::State& state)
{
    QFile file(Bin + "vKX7300panel.jpg");
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("panel picture missing: build the panel_data target first");
        return;
    }
    const QByteArray data = file.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(kx::decodeJpeg(data));
}

} // namespace

BENCHMARK(BM_PlainCopy)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWeight)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAllLit)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAlternating)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAfresh)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AssignScaledTo1920, segment_map, "vKX7300lcd.PB2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AssignScaledTo1920, key_map, "vKX7300key.PB2")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
