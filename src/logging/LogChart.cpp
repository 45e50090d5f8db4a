#include "LogChart.h"

#include "ViewerError.h"

#include <algorithm>
#include <cmath>

double NiceStep(double span)
{
    int n = 0;
    while (span > 10) {
        span /= 10;
        ++n;
    }
    while (span <= 1) {
        span *= 10;
        --n;
    }
    double step = span >= 8 ? 1 : span >= 4 ? 0.5 : span < 1.6 ? 0.1 : 0.2;
    for (; n > 0; --n)
        step *= 10;
    for (; n < 0; ++n)
        step /= 10;
    return step;
}

TLogChart::TLogChart() : Channels(MakeLogChannels()) {}

void TLogChart::SetAxisRange(TChartAxis axis, double min, double max)
{
    if (!(min <= max) || !std::isfinite(min) || !std::isfinite(max))
        throw kx::ViewerError(QStringLiteral("Axis minimum above its maximum"));
    TAxisRange& range = axis == caTime ? TimeAxis : WeightAxis;
    range.Min = min;
    range.Max = max;
    Changed();
}

void TLogChart::RecomputeSteps()
{
    const double span = TimeAxis.Span();
    // A span of nothing (an axis fitted to a single instant) keeps the step it had.
    if (span > 0)
        TimeStep = NiceStep(span);
    TraceUnit = WeightAxis.Span() / 30;
    Changed();
}

void TLogChart::ClearPoints()
{
    Store.Clear();
    Changed();
}

double TLogChart::LargestY() const
{
    if (Store.Empty())
        return 0;
    double y = Store.MaxWeight();
    for (const TLoggingInfo& c : Channels) {
        if (c.Signal() != 0)
            y = std::max(y, c.Level((Store.EverOn() >> c.Channel()) & 1) * TraceUnit);
    }
    return y;
}

double TLogChart::SmallestY() const
{
    if (Store.Empty())
        return 0;
    double y = Store.MinWeight();
    for (const TLoggingInfo& c : Channels) {
        if (c.Signal() != 0)
            y = std::min(y, c.Level(!((Store.EverOff() >> c.Channel()) & 1)) * TraceUnit);
    }
    return y;
}

void TLogChart::FitWeightAxisAround(double low, double high)
{
    double margin = (high - low) / 10;
    // Nothing to bracket (no samples, or one flat value): keep a span around it.
    if (margin <= 0)
        margin = std::max(1.0, std::abs(high) / 10);
    SetAxisRange(caWeight, low - margin, high + margin);
}

void TLogChart::FitWeightAxis()
{
    // The digital traces are drawn in thirtieths of the weight axis: they are first given the
    // unit of an axis around the weights alone, so that nothing of the axis before (another
    // file's far larger values) is carried into the fit.
    FitWeightAxisAround(Store.MinWeight(), Store.MaxWeight());
    TraceUnit = WeightAxis.Span() / 30;
    FitWeightAxisAround(SmallestY(), LargestY());
}

void TLogChart::FitToData()
{
    const double last = Store.Empty() ? 0 : Store.Time(Store.Count() - 1);
    SetAxisRange(caTime, 0, last > 0 ? last : TimeAxis.Span() > 0 ? TimeAxis.Span() : 10);
    TimeStep = NiceStep(TimeAxis.Span());
    FitWeightAxis();
}

void TLogChart::ZoomToAllData()
{
    FitWeightAxis();
    if (Store.Empty())
        return;
    const double first = Store.Time(0);
    const double last = Store.Time(Store.Count() - 1);
    SetAxisRange(caTime, first, last > first ? last : first + 1);
}
