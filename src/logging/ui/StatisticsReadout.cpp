/*
 * Turns the chart's stored weights into one line of label text. Changes of cursors, samples or
 * view only file a request with the rate limiter, which calls Show to do the work, so a fast
 * stream of samples does not recompute the statistics each time.
 */
#include "StatisticsReadout.h"

#include "LogChart.h"
#include "LogStatistics.h"
#include "RateLimiter.h"

// The chart is kept by reference and must outlive the label; the limiter is a child and goes with
// it.
TStatisticsReadout::TStatisticsReadout(const TLogChart& chart, QWidget* parent)
    : QLabel(parent), FChart(chart), FLimiter(new kx::RateLimiter(
                                         UpdateIntervalMs, [this] { Show(); }, this))
{
    setObjectName(QStringLiteral("LblStats"));
    // A narrow window cuts the line off instead of being held wide by it.
    setMinimumWidth(1);
    setToolTip(QStringLiteral("Statistics of the weights between the cursors (Shift + left click, then "
                              "Shift + right click), or of the time shown: count, mean, standard deviation, "
                              "minimum, maximum and peak to peak"));
}

void TStatisticsReadout::SetCursorSpan(std::optional<std::pair<double, double>> span)
{
    FCursorSpan = span;
    Update();
}

void TStatisticsReadout::Update()
{
    FLimiter->Request();
}

void TStatisticsReadout::Flush()
{
    FLimiter->Flush();
}

// "1234 samples   mean 12.345   sd 0.012   min 12.30   max 12.40   p-p 0.10 kg": short enough
// to sit beside the cursor readout, the unit once at the end.
void TStatisticsReadout::Show()
{
    // Without cursors the span is the visible time axis, so zooming or scrolling changes the
    // figures.
    const auto [from, to] = FCursorSpan.value_or(std::make_pair(FChart.TimeAxis.Min, FChart.TimeAxis.Max));
    const TWeightStatistics s = WeightStatisticsBetween(FChart.Store, from, to);
    if (s.Count == 0) {
        setText(QStringLiteral("No samples"));
        return;
    }
    // The unit is passed empty here because it is added once at the end.
    const auto fields = StatisticsFields(s, QByteArray(), FChart.Store.WeightDecimals,
                                         DecimalSeparator ? DecimalSeparator() : '.');
    // Matched to the fields by position, so this needs one entry for each field, in the same
    // order.
    static const char* const Short[] = {"samples", "mean", "sd", "min", "max", "p-p"};
    QString text = fields[0].second + QLatin1Char(' ') + QLatin1String(Short[0]);
    for (std::size_t i = 1; i < fields.size(); ++i)
        text += QStringLiteral("   ") + QLatin1String(Short[i]) + QLatin1Char(' ') + fields[i].second;
    setText(text + UnitSuffix(FChart.UnitsName));
}
