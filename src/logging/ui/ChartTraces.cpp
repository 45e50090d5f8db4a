/*
 * Draws the logged weights and the on/off channels as polylines whose number of points is bounded
 * by the pixel width, not by the length of the log. Both traces take the visible index range from
 * VisibleSamples, convert values with a PixelMap made for that one drawing, and hand the finished
 * polygon to the painter. The reductions walk the samples in ascending time and depend on that
 * order.
 */
#include "ChartTraces.h"

#include "LogChart.h"

#include <algorithm>
#include <cmath>

namespace
{

// The linear map of the axes from values to pixels, without a call per sample.
struct PixelMap {
    // X and Y start from the lower bound's pixel: a key range of 10 to 20 on pixels 50 to 550 has
    // a scale of 50, so X(12) is 150. Two end points define the map, so it holds for linear axes
    // only.
    double x0, xScale, y0, yScale;
    PixelMap(const QCPAxis* key, const QCPAxis* value)
    {
        const QCPRange k = key->range(), v = value->range();
        x0 = key->coordToPixel(k.lower);
        // An empty range gets scale 0 instead of a division by zero.
        xScale = k.size() > 0 ? (key->coordToPixel(k.upper) - x0) / k.size() : 0;
        kLower = k.lower;
        y0 = value->coordToPixel(v.lower);
        yScale = v.size() > 0 ? (value->coordToPixel(v.upper) - y0) / v.size() : 0;
        vLower = v.lower;
    }
    double X(double t) const { return x0 + (t - kLower) * xScale; }
    double Y(double w) const { return y0 + (w - vLower) * yScale; }
    double kLower, vLower;
};

// The samples in view, with one more on each side, so lines run on to the edges.
std::pair<std::size_t, std::size_t> VisibleSamples(const TSampleStore& store, const QCPRange& range)
{
    // The result is half-open. With samples at 0, 1, ... 9 and a range of 2.5 to 5.5 the searches
    // give 3 and 6, widened to 2 and 7. A store that is not empty yields at least one sample, even
    // when the range lies beyond its ends.
    std::size_t a = store.LowerBound(range.lower);
    std::size_t b = store.UpperBound(range.upper);
    if (a > 0)
        --a;
    if (b < store.Count())
        ++b;
    return {a, b};
}

} // namespace

TWeightTrace::TWeightTrace(const TLogChart& chart, QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis), FChart(chart)
{
    setAntialiased(false);
}

double TWeightTrace::selectTest(const QPointF&, bool, QVariant*) const
{
    // A negative distance tells QCustomPlot that the trace was not hit, so clicks do not select
    // it.
    return -1;
}

QCPRange TWeightTrace::getKeyRange(bool& foundRange, QCP::SignDomain) const
{
    const TSampleStore& s = FChart.Store;
    foundRange = !s.Empty();
    // Times ascend, so the first and last sample bound them all.
    return foundRange ? QCPRange(s.Time(0), s.Time(s.Count() - 1)) : QCPRange();
}

QCPRange TWeightTrace::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    foundRange = !FChart.Store.Empty();
    // The extremes of the whole log, whatever key range the caller passes.
    return QCPRange(FChart.Store.MinWeight(), FChart.Store.MaxWeight());
}

QPolygonF TWeightTrace::VisiblePolyline() const
{
    QPolygonF points;
    const TSampleStore& store = FChart.Store;
    if (store.Empty() || !mKeyAxis || !mValueAxis)
        return points;
    const auto [a, b] = VisibleSamples(store, mKeyAxis->range());
    const PixelMap map(mKeyAxis.data(), mValueAxis.data());
    const double* t = store.Times();
    const double* w = store.Weights();
    const double columns = std::abs(mKeyAxis->axisRect()->width());
    // On 800 pixels up to 1600 samples are drawn each. A scale of zero or below must also go this
    // way, since the column walk divides by it and expects pixels to grow with time.
    if (static_cast<double>(b - a) <= 2 * columns || map.xScale <= 0) {
        points.reserve(static_cast<qsizetype>(b - a));
        for (std::size_t i = a; i < b; ++i)
            points.append(QPointF(map.X(t[i]), map.Y(w[i])));
        return points;
    }
    // More samples than pixels: the smallest and largest weight of each pixel column.
    points.reserve(static_cast<qsizetype>(4 * columns + 8));
    std::size_t i = a;
    while (i < b) {
        const double column = std::floor(map.X(t[i]));
        // The column's samples: up to the first time at the column's right edge.
        const double edge = map.kLower + (column + 1 - map.x0) / map.xScale;
        // The search starts after sample i, so end is at least i + 1 and the loop advances even if
        // rounding puts the edge at or before t[i].
        const std::size_t end = std::min<std::size_t>(
            b, static_cast<std::size_t>(std::lower_bound(t + i + 1, t + b, edge) - t));
        double low = w[i], high = w[i];
        for (std::size_t j = i + 1; j < end; ++j) {
            low = std::min(low, w[j]);
            high = std::max(high, w[j]);
        }
        // First, lowest, highest, last: weights 5, 9, 2, 6 become 5, 2, 9, 6. The line thus enters
        // and leaves the column at its real weights and still covers the full spread.
        points.append(QPointF(column, map.Y(w[i])));
        if (end - i > 1) {
            points.append(QPointF(column, map.Y(low)));
            points.append(QPointF(column, map.Y(high)));
            points.append(QPointF(column, map.Y(w[end - 1])));
        }
        i = end;
    }
    return points;
}

void TWeightTrace::draw(QCPPainter* painter)
{
    const QPolygonF points = VisiblePolyline();
    if (points.isEmpty())
        return;
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(points);
}

void TWeightTrace::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    painter->setPen(QPen(mPen.color(), 2));
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

TChannelTrace::TChannelTrace(const TLogChart& chart, const TLoggingInfo& channel, QCPAxis* keyAxis,
                             QCPAxis* valueAxis)
    : TWeightTrace(chart, keyAxis, valueAxis), FChannel(channel)
{
}

QCPRange TChannelTrace::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    // A channel whose Signal is 0 reports no range, just as VisibleSteps draws nothing for it.
    foundRange = !FChart.Store.Empty() && FChannel.Signal() != 0;
    return QCPRange(FChannel.Level(false) * FChart.TraceUnit, FChannel.Level(true) * FChart.TraceUnit);
}

// Corners of the stairs at each change of state; a pixel column with several changes is one
// vertical stroke over both levels.
QPolygonF TChannelTrace::VisibleSteps() const
{
    QPolygonF points;
    const TSampleStore& store = FChart.Store;
    if (store.Empty() || FChannel.Signal() == 0 || !mKeyAxis || !mValueAxis)
        return points;
    const auto [a, b] = VisibleSamples(store, mKeyAxis->range());
    const PixelMap map(mKeyAxis.data(), mValueAxis.data());
    const double yOn = map.Y(FChannel.Level(true) * FChart.TraceUnit);
    const double yOff = map.Y(FChannel.Level(false) * FChart.TraceUnit);
    const double* t = store.Times();
    const quint8* bits = store.StateBytes();
    const quint8 mask = static_cast<quint8>(1u << FChannel.Channel());
    // Sample a exists, because VisibleSamples returns at least one for a store that is not empty.
    bool on = bits[a] & mask;
    points.append(QPointF(map.X(t[a]), on ? yOn : yOff));
    // No real column equals this, so the first change takes the branch that starts a new column.
    double lastColumn = -1e300;
    int atColumn = 0; // corners drawn in the last column
    for (std::size_t i = a + 1; i < b; ++i) {
        const bool now = bits[i] & mask;
        if (now == on)
            continue;
        const double x = map.X(t[i]);
        const double column = std::floor(x);
        // A column gets three corners at most. Changes off-on-off-on within one add off and on,
        // then off; the last change only moves the third corner to on. The stroke already spans
        // both levels and so ends at the right one.
        if (column == lastColumn && atColumn >= 3) {
            points.last().setY(now ? yOn : yOff);
        } else if (column == lastColumn) {
            points.append(QPointF(points.last().x(), now ? yOn : yOff));
            ++atColumn;
        } else {
            points.append(QPointF(x, on ? yOn : yOff));
            points.append(QPointF(x, now ? yOn : yOff));
            lastColumn = column;
            atColumn = 2;
        }
        on = now;
    }
    // Carries the last level on to the final sample; without it the line would stop at the last
    // change.
    points.append(QPointF(map.X(t[b - 1]), on ? yOn : yOff));
    return points;
}

void TChannelTrace::draw(QCPPainter* painter)
{
    const QPolygonF points = VisibleSteps();
    if (points.isEmpty())
        return;
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(points);
}
