/*
 * Draws the chart model's events over the plot each time the chart is replotted. draw asks InView
 * for the half-open range of event indexes to show and goes through it in order, taking each pen
 * from MarkerPen. How many events there are decides between labelled markers and plain lines
 * thinned to the pixel columns. Nothing is stored per event, so the chart model has to outlive the
 * plottable.
 */
#include "LogEventMarkers.h"

#include "LogChart.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

constexpr std::size_t GapLookBack = 16; // events before the view searched for a gap reaching into it
constexpr std::size_t LabelRows = 4;    // labels stacked where markers come close

QPen MarkerPen(const TLogEvent& e, bool selected)
{
    const int width = selected ? 3 : 1;
    switch (e.Kind) {
    case ekStart:
        return QPen(QColor(0, 120, 0), width, Qt::DashLine);
    case ekStop:
        return QPen(QColor(150, 0, 0), width, Qt::DashLine);
    case ekClear:
        return QPen(Qt::black, width, Qt::DotLine);
    case ekGap:
        return QPen(QColor(120, 120, 120), width);
    case ekTrigger:
        break;
    }
    return QPen(QColor(230, 100, 0), width);
}

} // namespace

TEventMarkers::TEventMarkers(const TLogChart& chart, QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis), FChart(chart)
{
    setAntialiased(false);
}

double TEventMarkers::selectTest(const QPointF&, bool, QVariant*) const
{
    // A negative distance tells QCustomPlot that the click did not hit this plottable.
    return -1;
}

QCPRange TEventMarkers::getKeyRange(bool& foundRange, QCP::SignDomain) const
{
    foundRange = false;
    return {};
}

QCPRange TEventMarkers::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    foundRange = false;
    return {};
}

std::pair<std::size_t, std::size_t> TEventMarkers::InView() const
{
    const TLogEvents& events = FChart.Events;
    // The axis is held by a guarded pointer, which turns null once the axis is deleted.
    if (!mKeyAxis)
        return {0, 0};
    const QCPRange range = mKeyAxis->range();
    std::size_t a = events.LowerBound(range.lower);
    // nextafter moves the bound just past the right edge, so that an event exactly on the edge is
    // still in view.
    const std::size_t b = events.LowerBound(std::nextafter(range.upper, HUGE_VAL));
    // A gap that starts before the view and reaches into it.
    for (std::size_t i = a, looked = 0; i > 0 && looked < GapLookBack; --i, ++looked) {
        const TLogEvent& e = events.At(i - 1);
        // The value of a gap is its length in seconds: one at 95 with the value 10 ends at 105 and
        // is still drawn in a view that starts at 100. The events between that gap and the view
        // then come into the range too.
        if (e.Kind == ekGap && e.Time + e.Value.value_or(0) >= range.lower) {
            a = i - 1;
            break;
        }
    }
    return {a, b};
}

void TEventMarkers::draw(QCPPainter* painter)
{
    if (!mKeyAxis || !mValueAxis)
        return;
    const auto [a, b] = InView();
    if (a >= b)
        return;
    const QCPAxis* time = mKeyAxis.data();
    const QRect plot = time->axisRect()->rect();
    const bool labels = b - a <= static_cast<std::size_t>(MaxLabels);
    QFont font = painter->font();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
    painter->setFont(font);
    // For each label row, the pixel where its last label ends; minus infinity lets the first label
    // take the top row.
    std::array<double, LabelRows> rowEnds;
    rowEnds.fill(-HUGE_VAL);
    // Without labels, many markers fall on one pixel column (a trigger firing on noise, a
    // zoomed-out week): one line of a colour is drawn per column, not one per event.
    double lastColumn = -HUGE_VAL;
    QRgb lastColour = 0;
    for (std::size_t i = a; i < b; ++i) {
        const TLogEvent& e = FChart.Events.At(i);
        const double x = time->coordToPixel(e.Time);
        const bool selected = static_cast<int>(i) == Selected;
        const QPen pen = MarkerPen(e, selected);
        // Gaps and the selected marker are exempt from the thinning, as a skipped one would lose
        // its band or its bold line.
        if (!labels && !selected && e.Kind != ekGap) {
            const double column = std::round(x);
            // Only the last line drawn is compared, so two colours alternating in one column are
            // still drawn each time.
            if (column == lastColumn && pen.color().rgba() == lastColour)
                continue;
            lastColumn = column;
            lastColour = pen.color().rgba();
        }
        if (e.Kind == ekGap) {
            // A gap narrower than a pixel is widened to one below, so that it does not vanish in a
            // long view.
            const double end = time->coordToPixel(e.Time + e.Value.value_or(0));
            QColor shade = pen.color();
            shade.setAlpha(60);
            painter->fillRect(QRectF(QPointF(x, plot.top()), QPointF(std::max(end, x + 1), plot.bottom())),
                              shade);
        }
        painter->setPen(pen);
        painter->drawLine(QLineF(x, plot.top(), x, plot.bottom()));
        if (labels) {
            // Labels that would run into one before them go a line lower.
            const QString text = QString::fromLatin1(e.KindText());
            const double left = x + 3;
            // With a label ending at pixel 80 in the top row, one starting at 60 goes to the
            // second. The search stops at the fourth row even if that is taken, so labels can
            // overlap there.
            std::size_t row = 0;
            while (row + 1 < rowEnds.size() && rowEnds[row] > left)
                ++row;
            rowEnds[row] = left + painter->fontMetrics().horizontalAdvance(text) + 4;
            painter->setPen(pen.color());
            painter->drawText(QPointF(left, plot.top() + painter->fontMetrics().ascent() + 2 +
                                                static_cast<double>(row) * painter->fontMetrics().height()),
                              text);
        }
    }
}

void TEventMarkers::drawLegendIcon(QCPPainter*, const QRectF&) const {}
