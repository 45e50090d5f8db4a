#pragma once
// TStatusBar: the main window's status bar: the last command sent, the last reply received,
// and the identity and port text, drawn yellow on red while the settings are not in step.
#include "RateLimiter.h"

#include <QByteArray>
#include <QImage>
#include <QStatusBar>
#include <array>
#include <functional>

class TStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int PanelWidth = 150; // panels 0 and 1; panel 2 takes the rest
    static constexpr int PanelCount = 3;
    // The traffic panels change with every poll; they are repainted at most this often.
    static constexpr int RepaintIntervalMs = 100;

    explicit TStatusBar(QWidget* parent = nullptr);

    void SetPanelText(int panel, const QByteArray& text);
    QByteArray PanelText(int panel) const { return FTexts.at(panel); }
    QRect PanelRect(int panel) const;

    // Asked at every repaint of panel 2: are the settings held known to equal the indicator's?
    std::function<bool()> SettingsInStep;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A traffic panel drawn once for its text and size. The panels alternate between the
    // display poll and the status query (and their replies) many times a second, and drawing
    // the text and the frame costs far more than copying a picture of them.
    struct TPanelPicture {
        QByteArray text;
        QImage image;
    };
    static constexpr int PicturesPerPanel = 2;

    const QImage& PanelPicture(int panel);
    void DrawMessage(QPainter& painter);
    void StatusBarDrawPanel(QPainter& painter, const QRect& rect);

    std::array<QByteArray, PanelCount> FTexts;
    std::array<bool, PanelCount> FChanged{};
    // The pictures of panels 0 and 1, the last drawn first.
    std::array<std::array<TPanelPicture, PicturesPerPanel>, 2> FPictures;
    QImage FBlankPanel; // a traffic panel's background and frame, without text
    kx::RateLimiter FRepaint;
};
