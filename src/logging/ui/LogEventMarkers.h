#pragma once
// TEventMarkers: the events of the log drawn on the chart, straight from the chart model and
// only those in view: a vertical line at each trigger, start, stop and clear, labelled with its
// kind, and a grey band over each gap in the samples. Not in the legend; takes no part in
// fitting the axes.
#include <qcustomplot.h>

class TLogChart;

class TEventMarkers : public QCPAbstractPlottable
{
    Q_OBJECT
public:
    static constexpr int MaxLabels = 40; // more markers in view than this are drawn without labels

    TEventMarkers(const TLogChart& chart, QCPAxis* keyAxis, QCPAxis* valueAxis);

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

    // The event drawn bold (chosen in the list); -1 for none.
    int Selected = -1;
    // The events in view, as indexes (for the tests).
    std::pair<std::size_t, std::size_t> InView() const;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    const TLogChart& FChart;
};
