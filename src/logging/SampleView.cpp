/*
 * Reduces a span of logged samples to what a chart of a given pixel width can show. ViewOf turns
 * the times into an index range, then takes one of three ways: it copies the samples, folds them
 * into columns piece by piece, or folds summary blocks into columns. Raw and Level in the result
 * tell the caller which way was taken, and Before and After are filled only for columns.
 */
#include "SampleView.h"

#include <algorithm>

namespace
{

// Samples held at once while columns are filled from the file, so a long span needs only a fixed
// buffer.
constexpr std::size_t ReadChunk = 65536;
constexpr std::size_t MaxColumns = 1 << 16; // a view wider than any screen is drawn as samples

} // namespace

TSampleView ViewOf(const TSampleStore& store, double t0, double t1, double x0, double xScale)
{
    TSampleView view;
    if (store.Empty() || !(t1 >= t0))
        return view;
    std::size_t a = store.LowerBound(t0);
    std::size_t b = store.UpperBound(t1);
    const double width = (t1 - t0) * xScale;
    // Up to two samples a column are drawn each: a width of 999 pixels allows 2000. The negated
    // comparisons send a NaN scale or width here too, before anything is sized by it.
    const bool drawEach = !(xScale > 0) || !(width < double(MaxColumns)) || double(b - a) <= 2 * (width + 1);
    if (drawEach) {
        // The samples in view, and one more on each side so that lines run on to the edges.
        if (a > 0)
            --a;
        if (b < store.Count())
            ++b;
        view.Samples.resize(b - a);
        store.Read(a, view.Samples);
        return view;
    }
    view.Raw = false;
    if (a > 0)
        view.Before = store.At(a - 1);
    if (b < store.Count())
        view.After = store.At(b);
    view.FirstColumn = std::floor(x0);
    // Both end pixels count: x0 = 10.5 with width 100 covers pixels 10 to 110, which is 101
    // columns.
    view.Columns.resize(static_cast<std::size_t>(std::floor(x0 + width) - view.FirstColumn) + 1);
    const auto columnOf = [&](double t) {
        // The clamp is needed because the first block may begin before t0; its negative column
        // would not survive the cast to an unsigned index.
        const double c = std::floor(x0 + (t - t0) * xScale) - view.FirstColumn;
        return static_cast<std::size_t>(std::clamp(c, 0.0, double(view.Columns.size() - 1)));
    };
    const double perColumn = double(b - a) / (width + 1);
    int level = -1;
    for (int l = TSampleStore::SummaryLevels - 1; l >= 0; --l) {
        // With 1000 samples a column level 0 fits (2 * 256 = 512), while level 1 does not (2 *
        // 4096 = 8192).
        if (double(TSampleStore::BlockSamples(l)) * 2 <= perColumn) {
            level = l;
            break;
        }
    }
    view.Level = level;
    if (level < 0) {
        std::vector<TStoredSample> chunk;
        for (std::size_t i = a; i < b; i += chunk.size()) {
            chunk.resize(std::min(ReadChunk, b - i));
            store.Read(i, chunk);
            for (const TStoredSample& s : chunk) {
                TSampleView::TColumn& c = view.Columns[columnOf(s.Time)];
                if (!c.Used) {
                    c.Used = true;
                    c.Min = c.Max = c.First = s.Weight;
                } else {
                    c.Min = std::min(c.Min, s.Weight);
                    c.Max = std::max(c.Max, s.Weight);
                }
                c.Last = s.Weight;
                c.On |= s.States;
                c.Off |= static_cast<quint8>(~s.States);
            }
        }
        return view;
    }
    const std::size_t size = TSampleStore::BlockSamples(level);
    // Here b is at least 1, since more than two samples lie in view. A block counts wholly in the
    // column of its first sample, and the edge blocks may include samples outside the view. First
    // and Last stay NaN on this path.
    const std::size_t last = std::min((b - 1) / size, store.BlockCount(level) - 1);
    for (std::size_t k = a / size; k <= last; ++k) {
        const TSampleBlock& block = store.Block(level, k);
        TSampleView::TColumn& c = view.Columns[columnOf(block.First)];
        if (!c.Used) {
            c.Used = true;
            c.Min = block.Min;
            c.Max = block.Max;
        } else {
            c.Min = std::min(c.Min, block.Min);
            c.Max = std::max(c.Max, block.Max);
        }
        c.On |= block.On;
        c.Off |= block.Off;
    }
    return view;
}
