#include "ChartTraces.h"

#include "LogChart.h"
#include "SampleView.h"

#include <algorithm>
#include <cmath>

namespace
{

// The linear map of the axes from values to pixels, without a call per sample.
struct PixelMap {
    double x0, xScale, y0, yScale;
    PixelMap(const QCPAxis* key, const QCPAxis* value)
    {
        const QCPRange k = key->range(), v = value->range();
        x0 = key->coordToPixel(k.lower);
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

} // namespace

// The view last taken, with what it was taken for.
struct TSharedView {
    quint64 Revision = 0;
    double T0 = 0, T1 = -1, X0 = 0, XScale = 0;
    TSampleView View;
};

TWeightTrace::TWeightTrace(const TLogChart& chart, QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis), FChart(chart), FView(std::make_shared<TSharedView>())
{
    setAntialiased(false);
}

TWeightTrace::~TWeightTrace() = default;

void TWeightTrace::ShareViewWith(const TWeightTrace& other)
{
    FView = other.FView;
}

const TSampleView& TWeightTrace::View() const
{
    const QCPRange k = mKeyAxis->range();
    const double x0 = mKeyAxis->coordToPixel(k.lower);
    const double xScale = k.size() > 0 ? (mKeyAxis->coordToPixel(k.upper) - x0) / k.size() : 0;
    TSharedView& v = *FView;
    if (v.Revision != FChart.Store.Revision() || v.T0 != k.lower || v.T1 != k.upper || v.X0 != x0 ||
        v.XScale != xScale) {
        v.View = ViewOf(FChart.Store, k.lower, k.upper, x0, xScale);
        v.Revision = FChart.Store.Revision();
        v.T0 = k.lower;
        v.T1 = k.upper;
        v.X0 = x0;
        v.XScale = xScale;
    }
    return v.View;
}

double TWeightTrace::selectTest(const QPointF&, bool, QVariant*) const
{
    return -1;
}

QCPRange TWeightTrace::getKeyRange(bool& foundRange, QCP::SignDomain) const
{
    const TSampleStore& s = FChart.Store;
    foundRange = !s.Empty();
    return foundRange ? QCPRange(s.Time(0), s.Time(s.Count() - 1)) : QCPRange();
}

QCPRange TWeightTrace::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    foundRange = !FChart.Store.Empty();
    return QCPRange(FChart.Store.MinWeight(), FChart.Store.MaxWeight());
}

QPolygonF TWeightTrace::VisiblePolyline() const
{
    QPolygonF points;
    if (FChart.Store.Empty() || !mKeyAxis || !mValueAxis)
        return points;
    const TSampleView& view = View();
    const PixelMap map(mKeyAxis.data(), mValueAxis.data());
    if (view.Raw) {
        points.reserve(static_cast<qsizetype>(view.Samples.size()));
        for (const TStoredSample& s : view.Samples)
            points.append(QPointF(map.X(s.Time), map.Y(s.Weight)));
        return points;
    }
    // More samples than pixels: the smallest and largest weight of each pixel column.
    points.reserve(static_cast<qsizetype>(4 * view.Columns.size() + 2));
    if (view.Before)
        points.append(QPointF(map.X(view.Before->Time), map.Y(view.Before->Weight)));
    for (std::size_t i = 0; i < view.Columns.size(); ++i) {
        const TSampleView::TColumn& c = view.Columns[i];
        if (!c.Used)
            continue;
        const double x = view.FirstColumn + static_cast<double>(i);
        const double low = map.Y(c.Min), high = map.Y(c.Max);
        if (!std::isnan(c.First)) {
            points.append(QPointF(x, map.Y(c.First)));
            if (c.Min != c.Max) {
                points.append(QPointF(x, low));
                points.append(QPointF(x, high));
            }
            points.append(QPointF(x, map.Y(c.Last)));
            continue;
        }
        // From a summary: the end nearer to the line so far comes first.
        const bool lowFirst =
            points.isEmpty() || std::abs(points.last().y() - low) <= std::abs(points.last().y() - high);
        points.append(QPointF(x, lowFirst ? low : high));
        if (c.Min != c.Max)
            points.append(QPointF(x, lowFirst ? high : low));
    }
    if (view.After)
        points.append(QPointF(map.X(view.After->Time), map.Y(view.After->Weight)));
    return points;
}

QPolygonF TWeightTrace::DrawnPoints() const
{
    return VisiblePolyline();
}

void TWeightTrace::draw(QCPPainter* painter)
{
    const QPolygonF points = DrawnPoints();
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
    foundRange = !FChart.Store.Empty() && FChannel.Signal() != 0;
    return QCPRange(FChannel.Level(false) * FChart.TraceUnit, FChannel.Level(true) * FChart.TraceUnit);
}

// Corners of the stairs at each change of state; a pixel column with several changes is one
// vertical stroke over both levels.
QPolygonF TChannelTrace::VisibleSteps() const
{
    QPolygonF points;
    if (FChart.Store.Empty() || FChannel.Signal() == 0 || !mKeyAxis || !mValueAxis)
        return points;
    const TSampleView& view = View();
    const PixelMap map(mKeyAxis.data(), mValueAxis.data());
    const double yOn = map.Y(FChannel.Level(true) * FChart.TraceUnit);
    const double yOff = map.Y(FChannel.Level(false) * FChart.TraceUnit);
    const quint8 mask = static_cast<quint8>(1u << FChannel.Channel());
    if (!view.Raw) {
        // Per column: on, off, or both (a change inside it, drawn as a vertical stroke).
        bool started = false, on = false;
        double lastX = 0;
        if (view.Before) {
            on = view.Before->States & mask;
            points.append(QPointF(map.X(view.Before->Time), on ? yOn : yOff));
            started = true;
        }
        for (std::size_t i = 0; i < view.Columns.size(); ++i) {
            const TSampleView::TColumn& c = view.Columns[i];
            if (!c.Used)
                continue;
            const double x = view.FirstColumn + static_cast<double>(i);
            const bool someOn = c.On & mask, someOff = c.Off & mask;
            if (!started) {
                on = someOn && !someOff;
                points.append(QPointF(x, on ? yOn : yOff));
                started = true;
            }
            if (someOn && someOff) {
                points.append(QPointF(x, on ? yOn : yOff));
                points.append(QPointF(x, on ? yOff : yOn));
                on = !on;
            } else if (someOn != on) {
                points.append(QPointF(x, on ? yOn : yOff));
                points.append(QPointF(x, someOn ? yOn : yOff));
                on = someOn;
            }
            lastX = x;
        }
        if (view.After) {
            const bool after = view.After->States & mask;
            const double x = map.X(view.After->Time);
            points.append(QPointF(x, on ? yOn : yOff));
            points.append(QPointF(x, after ? yOn : yOff));
        } else if (started) {
            points.append(QPointF(lastX, on ? yOn : yOff));
        }
        return points;
    }
    const std::vector<TStoredSample>& samples = view.Samples;
    if (samples.empty())
        return points;
    bool on = samples.front().States & mask;
    points.append(QPointF(map.X(samples.front().Time), on ? yOn : yOff));
    double lastColumn = -1e300;
    int atColumn = 0; // corners drawn in the last column
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const bool now = samples[i].States & mask;
        if (now == on)
            continue;
        const double x = map.X(samples[i].Time);
        const double column = std::floor(x);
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
    points.append(QPointF(map.X(samples.back().Time), on ? yOn : yOff));
    return points;
}

QPolygonF TChannelTrace::DrawnPoints() const
{
    return VisibleSteps();
}
