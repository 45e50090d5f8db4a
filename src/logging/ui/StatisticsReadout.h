#pragma once
// TStatisticsReadout: the Log page's statistics beside the cursor readout, a label: count, mean,
// standard deviation, minimum, maximum and peak to peak of the weights between the two cursors,
// or of the time the chart shows without them. Worked out again at most four times a second,
// however fast samples come.
#include <QLabel>
#include <functional>
#include <optional>
#include <utility>

class TLogChart;
namespace kx
{
class RateLimiter;
}

class TStatisticsReadout : public QLabel
{
public:
    static constexpr int UpdateIntervalMs = 250;

    TStatisticsReadout(const TLogChart& chart, QWidget* parent = nullptr);

    // Where the decimal separator comes from ('.' when unset).
    std::function<char()> DecimalSeparator;

    // The times of the two cursors, or none: the chart's time axis then.
    void SetCursorSpan(std::optional<std::pair<double, double>> span);
    // The samples or the view changed.
    void Update();
    // Shows a waiting update now.
    void Flush();

private:
    void Show();

    const TLogChart& FChart;
    std::optional<std::pair<double, double>> FCursorSpan;
    kx::RateLimiter* FLimiter; // child
};
