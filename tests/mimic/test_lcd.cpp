// The LCD renderer: display data to segment states, states kept across map loads, and the
// off-screen composition onto the panel picture.
#include "pexlcd2.h"

#include "TestUtil.h"
#include "ViewerError.h"
#include "support_codemaps.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

constexpr int Segments = 12;
constexpr QRgb Lit = 0xFFD0FF00;

// A 7 x 2 map: segments 0 to 5 in the top row, 6 to 11 below, then a column of background
// (the background code, and a code above it that counts as background too).
int codeOf(int x, int y)
{
    if (x == 6)
        return y == 0 ? Segments : 300;
    return 6 * y + x;
}

// A picture whose every pixel differs, so a wrong pixel cannot pass for the background.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 * x, 10 * y, 77));
    return image;
}

QString statesOf(const TPexLCD& lcd)
{
    QString out;
    for (int i = 0; i < Segments; ++i)
        out += lcd.SegmentLit(i) ? '1' : '0';
    return out;
}

struct LcdTest : ::testing::Test {
    QString mapFile = kxtest::tempDir() + "/lcd.PB2";
    TPexLCD lcd;
    // The LCD sits at (2, 1) on a 10 x 4 picture, its map at its own size.
    QImage canvas = picture(10, 4);
    const QImage clean = canvas;

    void SetUp() override
    {
        ASSERT_TRUE(kxtest::writeBytes(mapFile, kxtest::codeMapBytes(7, 2, Segments, codeOf)));
        lcd.SetOnColour(QColor(208, 255, 0));
        lcd.LoadMap(7, 2, mapFile);
        lcd.CaptureBackground(2, 1, canvas, 2, 7);
    }

    // What the canvas must show when exactly the segments lit in states are on.
    QImage expected(const QString& states, QRgb on = Lit, const QImage& under = QImage()) const
    {
        QImage image = under.isNull() ? clean : under;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 7; ++x)
                if (codeOf(x, y) < Segments && states[codeOf(x, y)] == '1')
                    image.setPixel(2 + x, 1 + y, on);
        return image;
    }
};

} // namespace

TEST_F(LcdTest, DisplayDataSetsFourSegmentsPerHexDigitMostSignificantFirst)
{
    struct Case {
        QByteArray data;
        QString states; // from every segment lit
    };
    const Case cases[] = {
        {"0F", "000011111111"},
        {"8", "100011111111"},
        {"1", "000111111111"},
        {"0f", "000011111111"},
        {"0G", "000000001111"},
        {"0 ", "000000001111"},
        {"0-", "000000001111"},
        {"", "111111111111"},
        {"A5c", "101001011100"},
        // Bits past the map's segments are ignored.
        {"00000000000000000000", "000000000000"},
    };
    for (const Case& c : cases) {
        lcd.SetDisplayData("FFF");
        lcd.SetDisplayData(c.data);
        EXPECT_EQ(statesOf(lcd), c.states) << c.data.constData();
    }
    EXPECT_EQ(lcd.SegmentCount(), Segments + 1);
    // The entry of the background code is no segment: it keeps its start state.
    lcd.SetSegment(Segments, false);
    lcd.SetSegment(-1, false);
    EXPECT_TRUE(lcd.SegmentLit(Segments));
}

TEST(LcdStates, FirstFiveHundredStartLitAndLoadsKeepStates)
{
    const QString dir = kxtest::tempDir();
    ASSERT_TRUE(kxtest::writeBytes(dir + "/big.PB2", kxtest::codeMapBytes(2, 2, 600, codeOf)));
    ASSERT_TRUE(kxtest::writeBytes(dir + "/small.PB2", kxtest::codeMapBytes(2, 2, 3, codeOf)));
    TPexLCD lcd;
    EXPECT_EQ(lcd.SegmentCount(), 500);
    EXPECT_EQ(lcd.OnColour(), QColor(255, 255, 0));
    EXPECT_FALSE(lcd.MapSize().has_value());

    lcd.LoadMap(2, 2, dir + "/big.PB2");
    EXPECT_EQ(lcd.SegmentCount(), 601);
    EXPECT_TRUE(lcd.SegmentLit(499));
    EXPECT_FALSE(lcd.SegmentLit(500));

    lcd.SetDisplayData("5");
    lcd.LoadMap(9, 5, dir + "/big.PB2");
    EXPECT_EQ(lcd.MapSize(), QSize(9, 5));
    EXPECT_EQ(lcd.SegmentMap().Width(), 9);
    EXPECT_EQ(statesOf(lcd).left(5), "01011");

    // Shrinking drops the numbers the map no longer has; growing again adds them unlit.
    lcd.LoadMap(2, 2, dir + "/small.PB2");
    EXPECT_EQ(lcd.SegmentCount(), 4);
    lcd.LoadMap(2, 2, dir + "/big.PB2");
    EXPECT_EQ(statesOf(lcd).left(5), "01010");
}

TEST_F(LcdTest, PaintColoursLitSegmentsOverTheCapturedBackgroundAndLeavesNoTrace)
{
    lcd.Paint(2, 1, canvas, 2, 7);
    EXPECT_EQ(canvas, expected("111111111111")) << "before any display data every segment is lit";

    lcd.SetDisplayData("F00");
    lcd.Paint(2, 1, canvas, 2, 7);
    EXPECT_EQ(canvas, expected("111100000000"));

    lcd.SetDisplayData("0F0");
    lcd.Paint(2, 1, canvas, 2, 7);
    EXPECT_EQ(canvas, expected("000011110000"));

    lcd.SetDisplayData("A5C");
    lcd.Paint(2, 1, canvas, 2, 7);
    lcd.Paint(2, 1, canvas, 2, 7);
    EXPECT_EQ(canvas, expected("101001011100"));

    // A new colour repaints every lit segment in it.
    lcd.SetOnColour(QColor(0, 0, 255));
    lcd.Paint(2, 1, canvas, 2, 7);
    EXPECT_EQ(canvas, expected("101001011100", 0xFF0000FF));

    // A fresh background shows through everything unlit.
    QImage lighter = picture(10, 4);
    lighter.invertPixels();
    lcd.CaptureBackground(2, 1, lighter, 2, 7);
    lcd.SetDisplayData("5");
    lcd.Paint(2, 1, lighter, 2, 7);
    QImage inverted = clean;
    inverted.invertPixels();
    EXPECT_EQ(lighter, expected("010101011100", 0xFF0000FF, inverted));
}

// A repaint writes (and reports, for the widget to repaint) only the segments that changed, and
// nothing when none did; a canvas that somebody else wrote to, or another canvas, gets the whole
// LCD again.
TEST_F(LcdTest, PaintWritesOnlyWhatChangedUnlessTheCanvasWasWrittenElsewhere)
{
    EXPECT_EQ(lcd.Paint(2, 1, canvas, 2, 7), QRect(2, 1, 7, 2));
    EXPECT_EQ(lcd.Paint(2, 1, canvas, 2, 7), QRect());
    EXPECT_EQ(canvas, expected("111111111111"));

    struct Step {
        QByteArray data;
        QRect written;
        QString states;
    };
    const Step steps[] = {
        {"F00", QRect(2, 1, 6, 2), "111100000000"}, // 4 and 5 above, 6 to 11 below go out
        {"F80", QRect(6, 1, 1, 1), "111110000000"},
        {"F80", QRect(), "111110000000"},
        {"F81", QRect(7, 2, 1, 1), "111110000001"},
    };
    for (const Step& step : steps) {
        lcd.SetDisplayData(step.data);
        EXPECT_EQ(lcd.Paint(2, 1, canvas, 2, 7), step.written) << step.data.data();
        EXPECT_EQ(canvas, expected(step.states)) << step.data.data();
    }

    canvas.setPixel(3, 1, qRgb(1, 2, 3)); // a segment's pixel overwritten by somebody else
    EXPECT_EQ(lcd.Paint(2, 1, canvas, 2, 7), QRect(2, 1, 7, 2));
    EXPECT_EQ(canvas, expected("111110000001"));

    QImage other = clean;
    EXPECT_EQ(lcd.Paint(2, 1, other, 2, 7), QRect(2, 1, 7, 2));
    EXPECT_EQ(other, expected("111110000001"));
}

TEST_F(LcdTest, PaintRescalesTheMapWhenTheSizeChangesKeepingStates)
{
    lcd.SetDisplayData("800");
    QImage big = picture(20, 8);
    lcd.CaptureBackground(0, 0, big, 4, 14);
    lcd.Paint(0, 0, big, 4, 14);
    EXPECT_EQ(lcd.SegmentMap().Width(), 14);
    EXPECT_EQ(lcd.SegmentMap().Height(), 4);
    EXPECT_EQ(big.pixel(0, 0), Lit);
    EXPECT_EQ(big.pixel(4, 0), picture(20, 8).pixel(4, 0)) << "segment 1 is out";
    EXPECT_EQ(statesOf(lcd), "100000000000");
}

TEST_F(LcdTest, MapThatCannotBeReadIsNotRetriedAtTheSameSizeAndTheOldOneStays)
{
    lcd.SetDisplayData("F00");
    ASSERT_TRUE(QFile::remove(mapFile));
    try {
        lcd.Paint(2, 1, canvas, 4, 14);
        FAIL() << "no error";
    } catch (const kx::ViewerError& e) {
        EXPECT_EQ(e.message(), "Cannot open file " + mapFile);
    }
    EXPECT_EQ(lcd.MapSize(), QSize(14, 4));
    EXPECT_EQ(lcd.SegmentMap().Width(), 7);
    EXPECT_EQ(statesOf(lcd), "111100000000");

    EXPECT_NO_THROW(lcd.Paint(2, 1, canvas, 4, 14));
    EXPECT_EQ(canvas, expected("111100000000"));
}

TEST(LcdPaint, WithoutAMapOrABackgroundNothingIsDrawn)
{
    QImage canvas = picture(6, 6);
    TPexLCD lcd;
    // No map was ever read: there is no file to reload from, and nothing to light.
    lcd.CaptureBackground(1, 1, canvas, 3, 3);
    EXPECT_NO_THROW(lcd.Paint(1, 1, canvas, 3, 3));
    EXPECT_EQ(canvas, picture(6, 6));
    EXPECT_EQ(lcd.MapSize(), QSize(3, 3));

    EXPECT_THROW(lcd.LoadMap(3, 3, kxtest::tempDir() + "/missing.PB2"), kx::ViewerError);
    EXPECT_EQ(lcd.SegmentMap().Width(), 0);
    EXPECT_NO_THROW(lcd.Paint(1, 1, canvas, 3, 3));
    EXPECT_EQ(canvas, picture(6, 6));
}

TEST_F(LcdTest, RectangleReachingPastTheCanvasIsClippedAndOtherFormatsConverted)
{
    QImage small = picture(5, 2).convertToFormat(QImage::Format_RGB888);
    lcd.CaptureBackground(2, 1, small, 2, 7);
    lcd.SetDisplayData("FFF");
    lcd.Paint(2, 1, small, 2, 7);
    EXPECT_EQ(small.depth(), 32);
    EXPECT_EQ(small.pixel(2, 1), Lit);
    EXPECT_EQ(small.pixel(4, 1), Lit);
    EXPECT_EQ(small.pixel(1, 1), picture(5, 2).pixel(1, 1));
}
