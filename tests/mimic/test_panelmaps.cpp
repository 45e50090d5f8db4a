// The panel data the build writes beside the program: both code maps lie exactly under the
// shapes the picture is drawn from, and the picture decodes the same from JPEG and bitmap.
#include "PanelGeometry.h"
#include "PanelImage.h"
#include "pexbitmap2.h"

#include "TestUtil.h"
#include "ViewerError.h"
#include "support_codemaps.h"

#include <QBuffer>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <turbojpeg.h>

using namespace kxpanelgen;

namespace
{

QString generated(const char* name)
{
    return QStringLiteral(KX_BIN_DIR "/") + QLatin1String(name);
}

#define SKIP_WITHOUT(file)                                                                                   \
    if (!QFileInfo::exists(file))                                                                            \
    GTEST_SKIP() << qPrintable(file) << " is missing: build the panel_data target first"

// Every code of the map is drawn, and every pixel of a code is touched by that code's shape;
// the other way round, a pixel lying wholly inside a shape carries its code.
void expectUnderShapes(const TPexBitmap& map, int codeCount, const std::function<QPainterPath(int)>& shape)
{
    std::vector<QPainterPath> paths;
    for (int code = 0; code < codeCount; ++code)
        paths.push_back(shape(code));
    std::vector<int> pixels(codeCount + 1, 0);
    int outside = 0;
    for (int x = 0; x < map.Width(); ++x)
        for (int y = 0; y < map.Height(); ++y) {
            const int code = map.CodeAt(x, y);
            ASSERT_LE(code, codeCount) << "at " << x << "," << y;
            ++pixels[code];
            if (code < codeCount && !paths[code].intersects(QRectF(x, y, 1, 1)))
                ++outside;
        }
    EXPECT_EQ(outside, 0);
    for (int code = 0; code < codeCount; ++code) {
        EXPECT_GE(pixels[code], 20) << "code " << code << " is hardly drawn";
        const QRect box =
            paths[code].boundingRect().toAlignedRect().intersected(QRect(0, 0, map.Width(), map.Height()));
        int missed = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top(); y <= box.bottom(); ++y)
                if (paths[code].contains(QRectF(x, y, 1, 1)) && map.CodeAt(x, y) != code)
                    ++missed;
        EXPECT_EQ(missed, 0) << "code " << code << " leaves part of its shape uncovered";
    }
}

} // namespace

TEST(PanelMaps, SegmentMapCoversTheLcdRectangleWithEverySegmentUnderItsDrawing)
{
    SKIP_WITHOUT(generated("vKX7300lcd.PB2"));
    TPexBitmap map;
    map.LoadFromFile(generated("vKX7300lcd.PB2"));
    ASSERT_EQ(map.Width(), lcdRect().width());
    ASSERT_EQ(map.Height(), lcdRect().height());
    ASSERT_EQ(map.CodeCount(), kxpanel::SegmentCodeCount);
    expectUnderShapes(map, kxpanel::SegmentCodeCount, segmentPath);
}

TEST(PanelMaps, KeyMapCoversThePictureWithEveryKeyUnderItsDrawing)
{
    SKIP_WITHOUT(generated("vKX7300key.PB2"));
    TPexBitmap map;
    map.LoadFromFile(generated("vKX7300key.PB2"));
    ASSERT_EQ(map.Width(), PictureWidth);
    ASSERT_EQ(map.Height(), PictureHeight);
    ASSERT_EQ(map.CodeCount(), kxpanel::KeyCodeCount);
    expectUnderShapes(map, kxpanel::KeyCodeCount, keyPath);
    // The keys lie clear of the LCD window.
    for (int key = 0; key < kxpanel::KeyCodeCount; ++key)
        EXPECT_FALSE(keyRect(key).intersects(lcdRect())) << key;
}

TEST(PanelPicture, JpegAndBitmapDecodeToTheSamePicture)
{
    SKIP_WITHOUT(generated("vKX7300panel.jpg"));
    const QImage jpeg = kx::loadPanelImage(generated("vKX7300panel.jpg"));
    const QImage bitmap = kx::loadPanelImage(generated("vKX7300panel.bmp"));
    ASSERT_EQ(jpeg.size(), QSize(PictureWidth, PictureHeight));
    ASSERT_EQ(bitmap.size(), jpeg.size());
    EXPECT_EQ(jpeg.format(), QImage::Format_RGB32);
    // Averages over a key: equal within the JPEG's loss, so no colour channel is swapped.
    const QRect key = keyRect(kxpanel::KeyFunction).toAlignedRect().adjusted(20, 20, -20, -20);
    for (int shift : {16, 8, 0}) {
        double a = 0, b = 0;
        for (int x = key.left(); x <= key.right(); ++x)
            for (int y = key.top(); y <= key.bottom(); ++y) {
                a += (jpeg.pixel(x, y) >> shift) & 0xFF;
                b += (bitmap.pixel(x, y) >> shift) & 0xFF;
            }
        EXPECT_NEAR(a / (key.width() * key.height()), b / (key.width() * key.height()), 3.0);
    }
}

// The mimic shows a pressed key by XOR-ing its pixels with 0x44: that reads as the key in
// shadow only where each colour byte has bit 6 set (it then loses 60 or 68); elsewhere it
// gains 64 and a shaded face turns into bright and dark stripes.
TEST(PanelPicture, PressFeedbackDarkensEveryKeyEvenly)
{
    SKIP_WITHOUT(generated("vKX7300panel.jpg"));
    TPexBitmap map;
    map.LoadFromFile(generated("vKX7300key.PB2"));
    for (const char* file : {"vKX7300panel.bmp", "vKX7300panel.jpg"}) {
        const QImage picture = kx::loadPanelImage(generated(file));
        std::vector<int> pixels(kxpanel::KeyCodeCount, 0), lightened(kxpanel::KeyCodeCount, 0);
        for (int x = 0; x < map.Width(); ++x)
            for (int y = 0; y < map.Height(); ++y) {
                const int key = map.CodeAt(x, y);
                if (key >= kxpanel::KeyCodeCount)
                    continue;
                ++pixels[key];
                const QRgb c = picture.pixel(x, y);
                if (((qRed(c) & qGreen(c) & qBlue(c)) & 0x40) == 0)
                    ++lightened[key];
            }
        for (int key = 0; key < kxpanel::KeyCodeCount; ++key)
            EXPECT_LE(lightened[key], pixels[key] / 200)
                << file << ": key " << key << " has " << lightened[key] << " of " << pixels[key]
                << " pixels that the feedback lightens";
    }
}

TEST(PanelPicture, FormatComesFromTheExtensionAndFailuresNameTheFile)
{
    using kx::PanelImageFormat;
    const std::pair<const char*, PanelImageFormat> formats[] = {
        {"a/panel.bmp", PanelImageFormat::Bitmap}, {"panel.BMP", PanelImageFormat::Bitmap},
        {"panel.jpg", PanelImageFormat::Jpeg},     {"x.bmp/panel.JpG", PanelImageFormat::Jpeg},
        {"panel.jpeg", PanelImageFormat::Unknown}, {"panel.png", PanelImageFormat::Unknown},
        {"panel", PanelImageFormat::Unknown},      {"a.jpg/", PanelImageFormat::Unknown},
    };
    for (auto [name, format] : formats)
        EXPECT_EQ(kx::panelImageFormat(name), format) << name;

    const QString dir = kxtest::tempDir();
    ASSERT_TRUE(kxtest::writeBytes(dir + "/broken.jpg", "\xFF\xD8 not really a JPEG"));
    ASSERT_TRUE(kxtest::writeBytes(dir + "/broken.bmp", "BM too short"));
    const std::pair<QString, QString> errors[] = {
        {dir + "/missing.jpg", "Cannot open file " + dir + "/missing.jpg"},
        {dir + "/broken.jpg", "Invalid picture file " + dir + "/broken.jpg"},
        {dir + "/broken.bmp", "Invalid picture file " + dir + "/broken.bmp"},
        {dir + "/panel.png", "Image format not recognised"},
    };
    for (const auto& [name, message] : errors) {
        try {
            kx::loadPanelImage(name);
            ADD_FAILURE() << "no error for " << qPrintable(name);
        } catch (const kx::ViewerError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

namespace
{

QByteArray grayJpeg(int width, int height)
{
    tjhandle handle = tjInitCompress();
    const std::vector<unsigned char> pixels(static_cast<size_t>(width) * height, 0x80);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), width, 0, height, TJPF_GRAY, &jpeg, &size, TJSAMP_GRAY, 50, 0);
    QByteArray bytes(reinterpret_cast<const char*>(jpeg), static_cast<qsizetype>(size));
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

QByteArray bitmap(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Overwrites the size that the first frame header of a JPEG claims.
QByteArray withClaimedSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    if (sof >= 0) {
        jpeg[sof + 5] = char(height >> 8);
        jpeg[sof + 6] = char(height);
        jpeg[sof + 7] = char(width >> 8);
        jpeg[sof + 8] = char(width);
    }
    return jpeg;
}

} // namespace

// A picture header can claim any size: one beyond what a panel needs is refused before its
// pixels are allocated, whatever the rest of the file holds.
TEST(PanelPicture, PictureClaimingAHugeSizeIsRefused)
{
    const QString dir = kxtest::tempDir();
    const std::pair<QString, QByteArray> pictures[] = {
        {"wide.jpg", grayJpeg(kx::MaxPictureSide + 1, 8)},
        {"wide.bmp", bitmap(kx::MaxPictureSide + 1, 1)},
        {"claims20000.jpg", withClaimedSize(grayJpeg(16, 16), 20000, 20000)},
        {"claims65500.jpg", withClaimedSize(grayJpeg(16, 16), 65500, 65500)},
        {"claims9000x8000.jpg", withClaimedSize(grayJpeg(16, 16), 9000, 8000)},
    };
    for (const auto& [name, bytes] : pictures) {
        ASSERT_TRUE(kxtest::writeBytes(dir + "/" + name, bytes)) << qPrintable(name);
        try {
            kx::loadPanelImage(dir + "/" + name);
            ADD_FAILURE() << "no error for " << qPrintable(name);
        } catch (const kx::ViewerError& e) {
            EXPECT_EQ(e.message(), "Invalid picture file " + dir + "/" + name);
        }
    }
    // The largest accepted side still decodes.
    ASSERT_TRUE(kxtest::writeBytes(dir + "/edge.jpg", grayJpeg(kx::MaxPictureSide, 8)));
    EXPECT_EQ(kx::loadPanelImage(dir + "/edge.jpg").width(), kx::MaxPictureSide);
}
