// The mimic control: LCD rectangle, panel loading with its errors, reload on resize, and the
// keys with their shading, held time and release by the timer.
#include "pexMimicDisp.h"

#include "ManualClock.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QtMath>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// A code map file: every cell gets code(x, y).
void WriteMap(const QString& name, int w, int h, int codeCount, const std::function<int(int, int)>& code)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(w) << qint32(h) << qint32(codeCount);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            out << quint16(code(x, y));
}

constexpr QRgb PanelGrey = 0xFF808080;

// A 140 x 65 panel: the LCD is the upper half; key 0 and key 1 are squares below it.
struct PanelFiles {
    QString dir = kxtest::tempDir();
    QString picture = dir + "/panel.bmp";
    QString lcdMap = dir + "/lcd.PB2";
    QString keyMap = dir + "/key.PB2";

    static int KeyAt(int x, int y)
    {
        if (y >= 40 && y < 60 && x >= 10 && x < 30)
            return 0;
        if (y >= 40 && y < 60 && x >= 50 && x < 70)
            return 1;
        return 2;
    }

    PanelFiles()
    {
        QImage img(140, 65, QImage::Format_RGB32);
        img.fill(PanelGrey);
        img.save(picture, "BMP");
        // Two segments: the left half of the LCD is segment 0, the right half segment 1.
        WriteMap(lcdMap, 10, 10, 2, [](int x, int) { return x < 5 ? 0 : 1; });
        WriteMap(keyMap, 140, 65, 2, KeyAt);
    }
};

class MimicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mimic.BackgroundFile = files.picture;
        mimic.LCDMapFile = files.lcdMap;
        mimic.ButtonMapFile = files.keyMap;
        mimic.LCDHeight = 500; // the LCD is the upper half, above the keys
        mimic.Buttons.OnButtonDown = [this](TPexLCDButtons*, int b) { events << QString("down %1").arg(b); };
        mimic.Buttons.OnButtonUp = [this](TPexLCDButtons*, int b) { events << QString("up %1").arg(b); };
        mimic.Buttons.OnButtonPressed = [this](TPexLCDButtons*, int b, int held) {
            events << QString("pressed %1 %2").arg(b).arg(held);
        };
        mimic.resize(140, 65);
        mimic.show(); // a widget hears of its size when it is shown
    }

    kxtest::ScriptedDialogs dialogs;
    kxtest::ManualClock clock;
    PanelFiles files;
    TPexMimicDisp mimic;
    QStringList events;
};

TEST(MimicGeometry, LcdRectangleTruncatesLikeTheIndicatorArtwork)
{
    struct Case {
        int w, h, left, top, width, height;
        QRect expected;
    };
    const Case cases[] = {
        {784, 400, 100, 90, 650, 360, QRect(78, 36, 509, 144)},
        {100, 100, 0, 0, 1000, 1000, QRect(0, 0, 100, 100)},
        {999, 7, 100, 90, 650, 360, QRect(99, 0, 649, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPexMimic::LCDRectFor(c.w, c.h, c.left, c.top, c.width, c.height), c.expected) << c.w;
}

TEST_F(MimicTest, LoadsPictureAndLightsEverySegmentBeforeDisplayData)
{
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    ASSERT_EQ(mimic.Canvas().size(), QSize(140, 65));
    EXPECT_EQ(mimic.Canvas().pixel(5, 5), qRgb(0, 0, 0)); // black: the renderer's colour at creation
    EXPECT_EQ(mimic.Canvas().pixel(135, 62), PanelGrey);

    mimic.LCD.SetDisplayData("4"); // segment 1 only
    mimic.UpdateLCD();
    EXPECT_EQ(mimic.Canvas().pixel(5, 5), PanelGrey);
    EXPECT_EQ(mimic.Canvas().pixel(135, 5), qRgb(0, 0, 0));
}

TEST_F(MimicTest, ResizeReloadsAndRescalesBothMapsKeepingSegments)
{
    mimic.LCD.SetDisplayData("4");
    mimic.resize(280, 130);
    EXPECT_EQ(mimic.Canvas().size(), QSize(280, 130));
    EXPECT_EQ(mimic.LCD.SegmentMap().Width(), 280);
    EXPECT_EQ(mimic.Buttons.ButtonMap().Width(), 280);
    EXPECT_EQ(mimic.Canvas().pixel(5, 5), PanelGrey);
    EXPECT_EQ(mimic.Canvas().pixel(275, 5), qRgb(0, 0, 0));
    // The key map follows: key 0 now lies at twice the coordinates.
    mimic.Buttons.MouseDown(40, 100);
    EXPECT_EQ(mimic.Buttons.CurrentButton(), 0);
}

// Dragging the window edge resizes many times a second: one box, not a stream of them.
TEST(MimicPanel, UnknownPictureFormatsAreReportedOnceNotAtEveryResize)
{
    kxtest::ScriptedDialogs dialogs;
    PanelFiles files;
    for (const QString& name : {files.dir + "/panel.jpeg", files.dir + "/panel.png", files.dir + "/"}) {
        dialogs.clear();
        TPexMimicDisp mimic;
        mimic.BackgroundFile = name;
        mimic.LCDMapFile = files.lcdMap;
        mimic.ButtonMapFile = files.keyMap;
        mimic.resize(140, 65);
        mimic.show();
        mimic.resize(150, 70);
        mimic.resize(160, 75);
        kxtest::spin(50);
        EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error),
                  QStringList({"Image format not recognised"}))
            << name.toStdString();
        EXPECT_FALSE(mimic.Buttons.Loaded());
        EXPECT_TRUE(mimic.Canvas().isNull());
    }
}

TEST(MimicPanel, MissingFilesReachTheErrorHandlerAndLeaveKeysInert)
{
    kxtest::ScriptedDialogs dialogs;
    PanelFiles files;
    TPexMimicDisp mimic;
    mimic.BackgroundFile = files.dir + "/missing.bmp";
    mimic.LCDMapFile = files.lcdMap;
    mimic.ButtonMapFile = files.keyMap;
    mimic.resize(140, 65);
    mimic.show();
    ASSERT_TRUE(
        kxtest::waitUntil([&] { return dialogs.texts(kxtest::ScriptedDialogs::Shown::Error).size() == 1; }));
    EXPECT_TRUE(dialogs.texts().at(0).startsWith("Cannot open file")) << dialogs.texts().at(0).toStdString();
    EXPECT_TRUE(dialogs.texts().at(0).endsWith(".")) << "the error handler's full stop";
    EXPECT_FALSE(mimic.Buttons.Loaded());

    dialogs.clear();
    mimic.BackgroundFile = files.picture;
    mimic.ButtonMapFile = files.dir + "/missing.PB2";
    mimic.resize(150, 70);
    EXPECT_TRUE(
        kxtest::waitUntil([&] { return dialogs.texts(kxtest::ScriptedDialogs::Shown::Error).size() == 1; }));
    EXPECT_FALSE(mimic.Buttons.Loaded());
}

TEST_F(MimicTest, KeyPressShadesTheKeyAndReleaseRestoresItExactly)
{
    const QImage before = mimic.Canvas().copy();
    mimic.Buttons.MouseDown(15, 45);
    EXPECT_EQ(mimic.Canvas().pixel(20, 50), PanelGrey ^ 0x00444444u);
    EXPECT_EQ(mimic.Canvas().pixel(29, 59), PanelGrey ^ 0x00444444u);
    EXPECT_EQ(mimic.Canvas().pixel(30, 50), PanelGrey) << "outside the key";
    EXPECT_EQ(mimic.Canvas().pixel(55, 50), PanelGrey) << "another key";
    clock.advance(250);
    mimic.Buttons.MouseUp();
    EXPECT_EQ(mimic.Canvas(), before);
    EXPECT_EQ(events, QStringList({"down 0", "up 0", "pressed 0 250"}));
}

TEST_F(MimicTest, ClickOnBackgroundFiresNothingAndChangesNothing)
{
    const QImage before = mimic.Canvas().copy();
    mimic.Buttons.MouseDown(100, 10);
    mimic.Buttons.MouseDown(-3, 500); // outside the map counts as outside every key
    mimic.Buttons.MouseUp();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(mimic.Canvas(), before);
}

TEST_F(MimicTest, KeyHeldIsReleasedByTheTimerAtTheLimitAndTheLaterMouseUpIsIgnored)
{
    mimic.Buttons.MouseDown(55, 45);
    clock.advance(1999);
    mimic.Buttons.CheckHeld(2000);
    EXPECT_EQ(events, QStringList({"down 1"}));
    clock.advance(1);
    mimic.Buttons.CheckHeld(2000);
    EXPECT_EQ(events, QStringList({"down 1", "up 1", "pressed 1 2000"}));
    clock.advance(500);
    mimic.Buttons.MouseUp();
    mimic.Buttons.CheckHeld(2000);
    EXPECT_EQ(events.size(), 3);
}

TEST_F(MimicTest, SecondPressReleasesTheFirstKeyThenPressesTheNewOne)
{
    mimic.Buttons.MouseDown(15, 45);
    clock.advance(100);
    mimic.Buttons.MouseDown(55, 45);
    EXPECT_EQ(events, QStringList({"down 0", "up 0", "pressed 0 100", "down 1"}));
    EXPECT_EQ(mimic.Canvas().pixel(15, 45), PanelGrey);
    EXPECT_EQ(mimic.Canvas().pixel(55, 45), PanelGrey ^ 0x00444444u);
}

TEST_F(MimicTest, RealMouseEventsReachTheKeys)
{
    QTest::mousePress(&mimic, Qt::LeftButton, {}, QPoint(15, 45));
    QTest::mouseRelease(&mimic, Qt::LeftButton, {}, QPoint(15, 45));
    EXPECT_EQ(events, QStringList({"down 0", "up 0", "pressed 0 0"}));
}

TEST(MimicPanel, MimicWithoutKeyMapIgnoresClicks)
{
    kxtest::ScriptedDialogs dialogs;
    PanelFiles files;
    TPexMimicDisp mimic;
    mimic.BackgroundFile = files.picture;
    mimic.LCDMapFile = files.lcdMap;
    bool fired = false;
    mimic.Buttons.OnButtonDown = [&](TPexLCDButtons*, int) { fired = true; };
    mimic.resize(140, 65);
    mimic.show();
    const QImage before = mimic.Canvas().copy();
    QTest::mousePress(&mimic, Qt::LeftButton, {}, QPoint(15, 45));
    EXPECT_FALSE(fired);
    EXPECT_EQ(mimic.Canvas(), before);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The picture is averaged down to the surface, never sampled: a panel of one colour keeps that
// colour to its last pixel, and fine stripes become an even grey instead of specks.
TEST(MimicPanel, ThePictureIsScaledSmoothlyOverTheWholeSurface)
{
    kxtest::ScriptedDialogs dialogs;
    const QString dir = kxtest::tempDir();
    struct Case {
        const char* name;
        std::function<QRgb(int x, int y)> pixel;
        int lowest, highest; // the grey every surface pixel stays within
    };
    const Case cases[] = {
        {"one colour", [](int, int) { return PanelGrey; }, 0x80, 0x80},
        {"one-pixel stripes", [](int x, int) { return x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }, 90,
         165},
    };
    for (const Case& c : cases) {
        QImage picture(400, 200, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, c.pixel(x, y));
        const QString file = dir + "/" + QString::number(&c - cases) + ".bmp";
        ASSERT_TRUE(picture.save(file, "BMP"));
        TPexMimicDisp mimic;
        mimic.BackgroundFile = file;
        mimic.resize(223, 111); // not a whole fraction of the picture
        mimic.show();
        const QImage& surface = mimic.Canvas();
        ASSERT_EQ(surface.size(), QSize(223, 111)) << c.name;
        int lowest = 255, highest = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) {
                lowest = std::min(lowest, qGreen(surface.pixel(x, y)));
                highest = std::max(highest, qGreen(surface.pixel(x, y)));
            }
        EXPECT_GE(lowest, c.lowest) << c.name;
        EXPECT_LE(highest, c.highest) << c.name;
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

// On a high-density screen the panel has the screen's pixels: the window shows the surface
// pixel for pixel, the LCD map and the key map have its size, and a click finds its key.
// Run in a child with the screen scaled, since the scale is read when the program starts.
TEST(HighDensity, PanelLcdAndKeysUseTheScreensPixels)
{
    const QByteArray scale = qgetenv("KX_TEST_SCALE");
    if (scale.isEmpty()) {
        for (const char* factor : {"1.5", "2"}) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_SCALE_FACTOR", factor);
            env.insert("KX_TEST_SCALE", factor);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=HighDensity.*"});
            ASSERT_TRUE(child.waitForFinished(60000)) << factor;
            EXPECT_EQ(child.exitCode(), 0) << factor << "\n" << child.readAll().toStdString();
        }
        return;
    }
    const qreal ratio = scale.toDouble();
    kxtest::ScriptedDialogs dialogs;
    PanelFiles files;
    TPexMimicDisp mimic;
    mimic.BackgroundFile = files.picture;
    mimic.LCDMapFile = files.lcdMap;
    mimic.ButtonMapFile = files.keyMap;
    mimic.LCDHeight = 500;
    int down = -1;
    mimic.Buttons.OnButtonDown = [&](TPexLCDButtons*, int b) { down = b; };
    mimic.resize(140, 66);
    mimic.show();
    ASSERT_DOUBLE_EQ(mimic.devicePixelRatioF(), ratio);
    const QSize surface(qRound(140 * ratio), qRound(66 * ratio));
    ASSERT_EQ(mimic.Canvas().size(), surface);
    EXPECT_EQ(mimic.LCD.SegmentMap().Width(), surface.width());
    EXPECT_EQ(mimic.LCD.SegmentMap().Height(), surface.height() / 2);
    EXPECT_EQ(mimic.Buttons.ButtonMap().Width(), surface.width());

    mimic.LCD.SetDisplayData("4"); // the right half of the LCD lit
    mimic.UpdateLCD();
    // Every device pixel of an LCD row is the panel or the lit segment, as the map says: one
    // sharp step, no stairs and no blur.
    for (int x = 0; x < surface.width(); ++x)
        ASSERT_EQ(mimic.Canvas().pixel(x, 5),
                  mimic.LCD.SegmentMap().CodeAt(x, 5) == 1 ? qRgb(0, 0, 0) : PanelGrey)
            << x;
    QImage shown = mimic.grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(mimic.Canvas().devicePixelRatio());
    EXPECT_EQ(shown, mimic.Canvas()) << "the window shows the surface one to one";

    QTest::mousePress(&mimic, Qt::LeftButton, {}, QPoint(29, 59)); // the last logical pixel of key 0
    EXPECT_EQ(down, 0);
    EXPECT_EQ(mimic.Canvas().pixel(qFloor(29.5 * ratio), qFloor(59.5 * ratio)), PanelGrey ^ 0x00444444u);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
