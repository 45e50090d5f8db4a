#pragma once
// TSetpointTabs: the tabs 1 to 8 of the Setpoint page, drawn by the program so that a
// setpoint in use stands out (navy, bold) from one that is not (black, italic). On a dark
// palette the two take the palette's text colour and a light blue instead.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QTabBar>
#include <functional>

class TSetpointTabs : public QTabBar
{
    Q_OBJECT

public:
    static constexpr int SetpointCount = 8;

    explicit TSetpointTabs(QWidget* parent = nullptr);

    // Whether setpoint n (0 to 7) is in use; asked at every repaint.
    std::function<bool(int n)> Used;

    struct TTabText {
        QString text;
        QFont font;
        QColor color;
        QPoint origin; // top left of the text
    };
    // How the tab is drawn: the number "%2d", the font and colour by use, and the text's
    // place in the tab's rectangle (3 pixels down; the selected tab 2 lower and 2 further
    // right; a used setpoint another 2 to the right). text is the tab bar's text colour: a
    // setpoint not in use is drawn in it, one in use in navy on a light palette and in light
    // blue on a dark one.
    static TTabText CtrlSetpointDrawTab(int tab, const QRect& rect, bool active, bool used, const QFont& base,
                                        const QColor& text = QColor(Qt::black));

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;
};
