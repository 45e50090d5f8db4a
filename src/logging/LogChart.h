#pragma once
// TLogChart: what the Log page's chart shows, without any drawing: the samples, the eight
// channels, both axis ranges, the title (the log's comment) and the zoom state. The window's
// chart view draws it; the sampler, the log files and the command line work on it alone.
#include "LogEvents.h"
#include "LoggingInfo.h"
#include "SampleStore.h"

#include <QByteArray>
#include <functional>

struct TAxisRange {
    double Min = 0;
    double Max = 0;
    double Span() const { return Max - Min; }
};

enum TChartAxis { caTime, caWeight };

// Tick step for an axis span above 0: 1, 2 or 5 times a power of ten (100 gives 10, 0.3 0.02).
double NiceStep(double span);

class TLogChart
{
public:
    TLogChart();

    TSampleStore Store;
    TLogEvents Events; // of the run: start, stop, clear, gaps and trigger firings
    TLogChannels Channels;
    TAxisRange TimeAxis{0, 100};
    TAxisRange WeightAxis{-10, 10};
    double TimeStep = 10;
    double TraceUnit = 20.0 / 30; // one thirtieth of the weight axis span, per digital trace
    QByteArray Title;             // one line: the comment
    QByteArray UnitsName = "kg";  // of the weight axis title and the readouts
    bool WeightInLegend = false;
    bool Zoomed = false;      // a rectangle zoom is in force
    bool ChartPanned = false; // dragged with the right button since the last undone zoom

    const TAxisRange& Axis(TChartAxis axis) const { return axis == caTime ? TimeAxis : WeightAxis; }
    // Both bounds at once; min must not be above max.
    void SetAxisRange(TChartAxis axis, double min, double max);
    QByteArray WeightTitle() const { return "Weight (" + UnitsName + ")"; }

    // The tick step from the time axis span, the trace unit from the weight axis span.
    void RecomputeSteps();
    // Removes every sample; titles, axes and channels stay.
    void ClearPoints();
    // Largest and smallest value drawn against the weight axis, digital traces included at
    // their drawn levels; 0 and 0 with no samples.
    double LargestY() const;
    double SmallestY() const;
    // Time axis from 0 to the latest sample, weight axis around all values with a tenth of
    // their range below and above (an empty chart keeps a span instead of none); the time tick
    // step and the trace unit follow the new axes.
    void FitToData();
    // The weight axis alone, fitted as FitToData does.
    void FitWeightAxis();
    // Both axes around all samples, from the earliest to the latest.
    void ZoomToAllData();

    // Told of every change, so a view can draw: the axes or looks changed, or samples were added.
    std::function<void()> OnChanged;
    std::function<void(double time)> OnSampleAdded;
    void Changed() const
    {
        if (OnChanged)
            OnChanged();
    }

private:
    void FitWeightAxisAround(double low, double high);
};
