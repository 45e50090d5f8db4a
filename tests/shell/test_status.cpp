// The status bar: panel 2 red with yellow text while an identity or port is shown and the
// settings are not in step; the button face with the palette's button text otherwise (black on
// a light palette, light on a dark one).
#include "StatusBar.h"

#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace
{

bool HasColour(const QImage& img, const QRect& r, QColor colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(StatusBar, PanelTwoColoursFollowTextAndSettingsInStep)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    struct Case {
        QByteArray text;
        bool inStep;
        bool warn;
        bool dark;
    };
    const Case cases[] = {
        {"Port: 127.0.0.1:2222", false, true, false},
        {"Port: 127.0.0.1:2222", true, false, false},
        {"", false, false, false},
        {"Port: 127.0.0.1:2222", true, false, true},
        {"Port: 127.0.0.1:2222", false, true, true},
    };
    for (const Case& c : cases) {
        TStatusBar bar;
        if (c.dark)
            bar.setPalette(dark);
        bar.resize(700, 24);
        bar.SettingsInStep = [&] { return c.inStep; };
        bar.SetPanelText(0, "FPL?;");
        bar.SetPanelText(2, c.text);
        const QImage img = bar.grab().toImage();
        const QRect panel = bar.PanelRect(2);
        const QColor face = bar.palette().button().color();
        EXPECT_EQ(img.pixelColor(panel.left() + 5, panel.center().y()), c.warn ? QColor(Qt::red) : face)
            << c.text.data() << c.inStep;
        // The text starts 30 pixels in: nothing of it left of that.
        const QRect textArea(panel.left() + 30, panel.top(), 200, panel.height());
        EXPECT_FALSE(HasColour(img, QRect(panel.left() + 1, panel.top(), 28, panel.height()), Qt::yellow));
        if (c.warn) {
            EXPECT_TRUE(HasColour(img, textArea, Qt::yellow));
        } else if (!c.text.isEmpty()) {
            EXPECT_TRUE(HasColour(img, textArea, c.dark ? Qt::white : Qt::black)) << c.dark;
            EXPECT_EQ(HasColour(img, textArea, Qt::black), !c.dark);
        }
    }
}

// The last command and the last reply must not read as one line, whatever the style draws.
TEST(StatusBar, PanelsZeroAndOneAreFramedApart)
{
    TStatusBar bar;
    bar.resize(700, 24);
    bar.SetPanelText(0, "FPL?;");
    bar.SetPanelText(1, "00000000000000000000");
    const QImage img = bar.grab().toImage();
    const QColor window = bar.palette().window().color();
    for (int panel : {0, 1}) {
        const QRect r = bar.PanelRect(panel);
        const int y = r.center().y();
        EXPECT_NE(img.pixelColor(r.left(), y).name().toStdString(), window.name().toStdString())
            << "no left edge on panel " << panel;
        EXPECT_NE(img.pixelColor(r.right(), y).name().toStdString(), window.name().toStdString())
            << "no right edge on panel " << panel;
    }
}

// The traffic panels are drawn from pictures kept per text: after any run of texts, and after
// a new palette, a panel looks as it does on a bar that shows its text for the first time.
TEST(StatusBar, TrafficPanelsLookTheSameWhateverTheyShowedBefore)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    const auto panelImage = [](TStatusBar& bar, int panel) {
        return bar.grab(bar.PanelRect(panel)).toImage();
    };
    const auto fresh = [&](const QByteArray& text, const QPalette* palette) {
        TStatusBar bar;
        if (palette)
            bar.setPalette(*palette);
        bar.resize(700, 24);
        bar.SetPanelText(1, text);
        return panelImage(bar, 1);
    };
    TStatusBar bar;
    bar.resize(700, 24);
    for (const QByteArray text : {"3F065B4F666D7D077F6F", "00", "3F065B4F666D7D077F6F", "0", "00", "1234"}) {
        bar.SetPanelText(1, text);
        EXPECT_EQ(panelImage(bar, 1), fresh(text, nullptr)) << text.data();
    }
    bar.setPalette(dark);
    EXPECT_EQ(panelImage(bar, 1), fresh("1234", &dark));
    bar.resize(700, 30);
    EXPECT_EQ(panelImage(bar, 1).size(), QSize(TStatusBar::PanelWidth, 30));
}

TEST(StatusBar, PanelsKeepTheirTexts)
{
    TStatusBar bar;
    bar.resize(700, 24);
    EXPECT_EQ(bar.PanelRect(0).width(), TStatusBar::PanelWidth);
    EXPECT_EQ(bar.PanelRect(1).width(), TStatusBar::PanelWidth);
    EXPECT_EQ(bar.PanelRect(2).right(), 699);
    bar.SetPanelText(1, "1234");
    EXPECT_EQ(bar.PanelText(1), "1234");
}

} // namespace
