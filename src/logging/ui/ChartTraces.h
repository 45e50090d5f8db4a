#pragma once
// The chart's plottables, which draw straight from the sample store and only what is in view:
// the weight as a line, reduced to its smallest and largest value per pixel column when the
// view holds more samples than pixels, and each digital channel as a step trace drawn from
// the changes of its state.
#include <qcustomplot.h>

class TLogChart;
class TLoggingInfo;

class TWeightTrace : public QCPAbstractPlottable
{
    Q_OBJECT
public:
    TWeightTrace(const TLogChart& chart, QCPAxis* keyAxis, QCPAxis* valueAxis);

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

    // The points drawn for the present view, in pixels (for the benchmarks and the tests).
    QPolygonF VisiblePolyline() const;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

    const TLogChart& FChart;
};

class TChannelTrace : public TWeightTrace
{
    Q_OBJECT
public:
    TChannelTrace(const TLogChart& chart, const TLoggingInfo& channel, QCPAxis* keyAxis, QCPAxis* valueAxis);

    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;
    QPolygonF VisibleSteps() const;

protected:
    void draw(QCPPainter* painter) override;

private:
    const TLoggingInfo& FChannel;
};
