/*
 * Draws a row of numbered tabs itself, so that each number's look can follow both the selection
 * and whether its setpoint is in use. The constructor adds the tabs, tabSizeHint reserves room for
 * the widest look, and paintEvent lets the style draw a tab's shape before it puts the number from
 * CtrlSetpointDrawTab on top. The state of use is not stored here but asked through Used while
 * painting, so a change in it shows at the next repaint.
 */
#include "SetpointTabs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace
{

constexpr int kLeftMargin = 6;
constexpr int kTopMargin = 3;
constexpr int kActiveShift = 2;
constexpr int kUsedShift = 2;

} // namespace

TSetpointTabs::TSetpointTabs(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("CtrlSetpoint"));
    setExpanding(false);
    for (int n = 1; n <= SetpointCount; ++n)
        addTab(QString::number(n));
}

TSetpointTabs::TTabText TSetpointTabs::CtrlSetpointDrawTab(int tab, const QRect& rect, bool active, bool used,
                                                           const QFont& base, const QColor& text)
{
    TTabText t;
    t.text = QString::asprintf("%2d", tab + 1);
    t.font = base;
    t.font.setBold(used);
    t.font.setItalic(!used);
    // Lightness runs from 0 to 255: black text (0) means a light palette and gives navy, white
    // text (255) gives the light blue.
    const bool darkText = text.lightness() < 128;
    if (!used)
        t.color = text;
    else
        t.color = darkText ? QColor(0, 0, 128) : QColor(140, 180, 255);
    int x = rect.left() + kLeftMargin, y = rect.top() + kTopMargin;
    // The shifts add up: in a rectangle at left 10, top 0, a selected tab in use starts at x = 10
    // + 6 + 2 + 2 = 20 and y = 0 + 3 + 2 = 5.
    if (active)
        x += kActiveShift, y += kActiveShift;
    if (used)
        x += kUsedShift;
    t.origin = QPoint(x, y);
    return t;
}

QSize TSetpointTabs::tabSizeHint(int index) const
{
    // Measured in bold and with both shifts, so that a tab keeps its size when its setpoint comes
    // into use or is selected.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QSize size = QTabBar::tabSizeHint(index);
    const int width = kLeftMargin + kActiveShift + kUsedShift +
                      metrics.horizontalAdvance(QStringLiteral("88")) + kLeftMargin + 4;
    const int height = kTopMargin + kActiveShift + metrics.height() + kTopMargin + 2;
    return QSize(std::max(width, size.width()), std::max(height, size.height()));
}

void TSetpointTabs::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        option.text.clear();
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        // With no Used set, each tab counts as not in use; calling an empty std::function would
        // throw.
        const bool used = Used && Used(i);
        const TTabText t = CtrlSetpointDrawTab(i, tabRect(i), i == currentIndex(), used, font(),
                                               palette().color(foregroundRole()));
        painter.save();
        painter.setClipRect(tabRect(i));
        painter.setFont(t.font);
        painter.setPen(t.color);
        const QFontMetrics metrics(t.font);
        // drawText places the baseline, while origin is the top left of the text, hence the ascent
        // added to y.
        painter.drawText(t.origin + QPoint(0, metrics.ascent()), t.text);
        painter.restore();
    }
}
