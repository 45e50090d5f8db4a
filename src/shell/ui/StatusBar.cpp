#include "StatusBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <qdrawutil.h>
#include <utility>

TStatusBar::TStatusBar(QWidget* parent)
    : QStatusBar(parent), FRepaint(RepaintIntervalMs, [this] {
          for (int panel = 0; panel < PanelCount; ++panel)
              if (std::exchange(FChanged.at(panel), false))
                  update(PanelRect(panel));
      })
{
    connect(this, &QStatusBar::messageChanged, this, [this] { update(); });
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    setMinimumHeight(fontMetrics().height() + 8);
}

void TStatusBar::SetPanelText(int panel, const QByteArray& text)
{
    if (FTexts.at(panel) == text)
        return;
    FTexts.at(panel) = text;
    FChanged.at(panel) = true;
    FRepaint.Request();
}

QRect TStatusBar::PanelRect(int panel) const
{
    const int h = height();
    switch (panel) {
    case 0:
        return QRect(0, 0, PanelWidth, h);
    case 1:
        return QRect(PanelWidth + 2, 0, PanelWidth, h);
    default:
        return QRect(2 * (PanelWidth + 2), 0, std::max(0, width() - 2 * (PanelWidth + 2)), h);
    }
}

void TStatusBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The pictures of the traffic panels cover their rectangles; the background goes around them.
    QRegion background = event->region();
    for (int panel : {0, 1})
        background -= PanelRect(panel);
    for (const QRect& r : background)
        painter.fillRect(r, palette().window());
    for (int panel : {0, 1})
        if (event->rect().intersects(PanelRect(panel)))
            painter.drawImage(PanelRect(panel).topLeft(), PanelPicture(panel));
    if (event->rect().intersects(PanelRect(2)))
        StatusBarDrawPanel(painter, PanelRect(2));
    DrawMessage(painter);
}

// A new palette, font or style draws every panel afresh.
void TStatusBar::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        for (auto& pictures : FPictures)
            for (TPanelPicture& picture : pictures)
                picture.image = QImage();
        FBlankPanel = QImage();
        break;
    default:
        break;
    }
}

// The panel with its text and frame, from the pictures kept when one shows its text at its
// size; otherwise drawn now over the blank panel, in place of the picture used longest ago.
const QImage& TStatusBar::PanelPicture(int panel)
{
    auto& pictures = FPictures.at(panel);
    const QSize size = PanelRect(panel).size();
    const qreal ratio = devicePixelRatioF();
    // Compared in the pixels a picture is made with: at a fractional scale its size in
    // device-independent pixels is not the panel's exactly (150 at 125% makes 188 pixels).
    const auto fits = [&](const QImage& image) {
        return !image.isNull() && image.size() == size * ratio &&
               qFuzzyCompare(image.devicePixelRatio(), ratio);
    };
    auto found = std::find_if(pictures.begin(), pictures.end(), [&](const TPanelPicture& p) {
        return p.text == FTexts.at(panel) && fits(p.image);
    });
    if (found == pictures.end()) {
        if (!fits(FBlankPanel)) {
            // Opaque, so that drawing the picture is a plain copy.
            FBlankPanel = QImage(size * ratio, QImage::Format_RGB32);
            FBlankPanel.setDevicePixelRatio(ratio);
            QPainter painter(&FBlankPanel);
            const QRect r(QPoint(0, 0), size);
            painter.fillRect(r, palette().window());
            // A sunken edge of our own: several styles draw no frame around status bar items,
            // and then the last command and the last reply would read as one line.
            qDrawShadePanel(&painter, r, palette(), true, 1);
        }
        found = pictures.end() - 1;
        found->text = FTexts.at(panel);
        found->image = FBlankPanel.copy();
        QPainter painter(&found->image);
        painter.setFont(font());
        painter.setPen(palette().windowText().color());
        const QRect textRect = QRect(QPoint(0, 0), size).adjusted(4, 0, -2, 0);
        const QString text = QString::fromLatin1(found->text);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
    std::rotate(pictures.begin(), found, found + 1);
    return pictures.front().image;
}

// Red with yellow text while an identity is shown and the settings are not in step, so the
// technician sees at a glance that the indicator holds something else.
void TStatusBar::StatusBarDrawPanel(QPainter& painter, const QRect& rect)
{
    const QByteArray& text = FTexts.at(2);
    const bool inStep = SettingsInStep && SettingsInStep();
    const bool warn = !text.isEmpty() && !inStep;
    painter.fillRect(rect, warn ? QColor(Qt::red) : palette().button().color());
    painter.setPen(warn ? QColor(Qt::yellow) : palette().buttonText().color());
    const QRect textRect(rect.left() + 30, rect.top() + 2, std::max(0, rect.width() - 30), rect.height() - 2);
    painter.drawText(textRect, Qt::AlignTop | Qt::AlignLeft, QString::fromLatin1(text));
}

// A message (what a calibration did) covers the two traffic panels for as long as it is shown.
void TStatusBar::DrawMessage(QPainter& painter)
{
    const QString message = currentMessage();
    if (message.isEmpty())
        return;
    const QRect r = PanelRect(0).united(PanelRect(2));
    painter.fillRect(r, palette().toolTipBase());
    painter.setPen(palette().toolTipText().color());
    const QRect textRect = r.adjusted(4, 0, -2, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(message, Qt::ElideRight, textRect.width()));
}
