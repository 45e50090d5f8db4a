// Code maps: the PB2 file (column-major cells, short files, hostile headers) and the
// nearest-neighbour scaling with pinned corners.
#include "pexbitmap2.h"

#include "TestUtil.h"
#include "ViewerError.h"
#include "support_codemaps.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

// A map whose cell (x, y) holds 10 x + y, so every cell tells where it came from.
int origin(int x, int y)
{
    // Unique only while y stays below 10: (0, 10) and (1, 0) would both give 10.
    return 10 * x + y;
}

// Writes the map to a file and loads it back, so the scaling tests go through the loader too. The
// check is EXPECT because ASSERT needs a function that returns void.
TPexBitmap mapOf(int width, int height, int codeCount = 69)
{
    const QString name = kxtest::tempDir() + "/source.PB2";
    EXPECT_TRUE(kxtest::writeBytes(name, kxtest::codeMapBytes(width, height, codeCount, origin)));
    TPexBitmap map;
    map.LoadFromFile(name);
    return map;
}

// The bytes with their header's extent replaced, for files that promise more than they hold.
QByteArray withExtent(QByteArray bytes, qint32 width, qint32 height)
{
    // Width sits at byte 0 and height at byte 4, so the array must hold at least 8 bytes; the code
    // count at byte 8 stays.
    qToLittleEndian(width, bytes.data());
    qToLittleEndian(height, bytes.data() + 4);
    return bytes;
}

// Message of the ViewerError a load throws, or an empty string when it succeeds, so a comparison
// with the expected text also fails on a load that went through.
QString errorOf(const QString& name)
{
    TPexBitmap map;
    try {
        map.LoadFromFile(name);
    } catch (const kx::ViewerError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(CodeMapFile, ReadsColumnMajorCellsAndHeader)
{
    // Unequal sides expose swapped rows and columns: the second cell in the file is (0, 1), value
    // 1, not (1, 0), value 10.
    const TPexBitmap map = mapOf(3, 4, 42);
    EXPECT_EQ(map.Width(), 3);
    EXPECT_EQ(map.Height(), 4);
    EXPECT_EQ(map.CodeCount(), 42);
    EXPECT_TRUE(map.FileName().endsWith("/source.PB2"));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(map.CodeAt(x, y), origin(x, y)) << x << "," << y;
}

TEST(CodeMapFile, CodesAreUnsignedSixteenBit)
{
    const QString name = kxtest::tempDir() + "/high.PB2";
    ASSERT_TRUE(kxtest::writeBytes(name, kxtest::codeMapBytes(1, 1, 5, [](int, int) { return 0xFFFE; })));
    TPexBitmap map;
    map.LoadFromFile(name);
    // Read as signed, 0xFFFE would come back as -2. It also lies far above the code count of 5,
    // which does not stop the load.
    EXPECT_EQ(map.CodeAt(0, 0), 0xFFFE);
}

TEST(CodeMapFile, ZeroExtentGivesAnEmptyMapAndReadsNoCells)
{
    // For these pairs codeMapBytes writes just the 12-byte header, as its loops never reach a
    // cell.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        const QString name = kxtest::tempDir() + "/empty.PB2";
        // Trailing bytes that must not be taken for cells.
        ASSERT_TRUE(kxtest::writeBytes(name, kxtest::codeMapBytes(w, h, 7, origin) + QByteArray(20, '\x01')));
        TPexBitmap map;
        map.LoadFromFile(name);
        EXPECT_EQ(map.Width(), w);
        EXPECT_EQ(map.Height(), h);
        EXPECT_EQ(map.CodeCount(), 7);
    }
}

TEST(CodeMapFile, ShortFileLeavesTheCellsNotReadAtZero)
{
    const QString name = kxtest::tempDir() + "/short.PB2";
    // Header and one and a half columns of a 3 x 4 map: cells 0..5 and half of cell 6.
    ASSERT_TRUE(kxtest::writeBytes(name, kxtest::codeMapBytes(3, 4, 69, origin).left(12 + 2 * 6 + 1)));
    TPexBitmap map;
    map.LoadFromFile(name);
    ASSERT_EQ(map.Width(), 3);
    EXPECT_EQ(map.CodeAt(0, 3), origin(0, 3));
    EXPECT_EQ(map.CodeAt(1, 1), origin(1, 1));
    // Index 1 * 4 + 2 = 6, the cut cell. Its low byte, 12, is in the file, but half a cell counts
    // as not read.
    EXPECT_EQ(map.CodeAt(1, 2), 0);
    EXPECT_EQ(map.CodeAt(2, 3), 0);
}

TEST(CodeMapFile, FileThatCannotBeOpenedRaisesTheFileOpenError)
{
    const QString dir = kxtest::tempDir();
    EXPECT_EQ(errorOf(dir + "/missing.PB2"), "Cannot open file " + dir + "/missing.PB2");
    EXPECT_EQ(errorOf(dir), "Cannot open file " + dir);
    EXPECT_EQ(errorOf(QString()), "Cannot open file ");
}

TEST(CodeMapFile, HeaderThatCannotBeRightIsRefusedWithoutAllocating)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Negative extents make codeMapBytes write the header alone. 8001 x 8000 is 64,008,000 cells,
    // one column over the limit, and the product of the huge pair does not fit in 32 bits.
    const Case cases[] = {
        {"negative width", kxtest::codeMapBytes(-1, 4, 69, origin)},
        {"negative height", kxtest::codeMapBytes(4, -1, 69, origin)},
        {"negative code count", kxtest::codeMapBytes(2, 2, -5, origin)},
        {"code count past 16 bits", kxtest::codeMapBytes(2, 2, 0x10001, origin)},
        {"over 64 million cells", withExtent(kxtest::codeMapBytes(1, 2, 69, origin), 8001, 8000)},
        {"huge both ways", withExtent(kxtest::codeMapBytes(1, 2, 69, origin), 0x7FFFFFFF, 0x7FFFFFFF)},
        {"shorter than its header", QByteArray("\x02\x00\x00\x00\x02", 5)},
        {"zero bytes", QByteArray()},
    };
    for (const Case& c : cases) {
        const QString name = kxtest::tempDir() + "/bad.PB2";
        ASSERT_TRUE(kxtest::writeBytes(name, c.bytes));
        EXPECT_EQ(errorOf(name), "Invalid code map file " + name) << c.what;
    }
}

TEST(CodeMapFile, LargestAcceptedMapStillLoads)
{
    // 8000 x 8000 is exactly the 64 million cells allowed.
    const QString name = kxtest::tempDir() + "/big.PB2";
    ASSERT_TRUE(kxtest::writeBytes(name, withExtent(kxtest::codeMapBytes(1, 2, 69, origin), 8000, 8000)));
    TPexBitmap map;
    map.LoadFromFile(name);
    EXPECT_EQ(map.Width(), 8000);
    // The file holds two cells. In column-major order the second is (0, 1) whatever the height, so
    // the patched header does not move it.
    EXPECT_EQ(map.CodeAt(0, 1), origin(0, 1));
    EXPECT_EQ(map.CodeAt(7999, 7999), 0);
}

TEST(CodeMapScaling, NearestNeighbourWithPinnedCorners)
{
    struct Case {
        int sw, sh, tw, th;
        std::vector<int> columns, rows; // the source index of every target column and row
    };
    // Target index i of n takes source index i * (s - 1) / (n - 1), rounded down: 4 columns to 7
    // gives i * 3 / 6, so 0, 0, 1, 1, 2, 2, 3. A single target row or column takes index 0.
    const Case cases[] = {
        {2, 2, 3, 3, {0, 0, 1}, {0, 0, 1}},       {3, 3, 2, 2, {0, 2}, {0, 2}},
        {4, 2, 7, 1, {0, 0, 1, 1, 2, 2, 3}, {0}}, {5, 5, 1, 3, {0}, {0, 2, 4}},
        {3, 2, 3, 2, {0, 1, 2}, {0, 1}},
    };
    for (const Case& c : cases) {
        const TPexBitmap source = mapOf(c.sw, c.sh, 33);
        TPexBitmap scaled;
        scaled.AssignScaled(source, c.tw, c.th);
        ASSERT_EQ(scaled.Width(), c.tw);
        ASSERT_EQ(scaled.Height(), c.th);
        EXPECT_EQ(scaled.CodeCount(), 33);
        EXPECT_EQ(scaled.FileName(), source.FileName());
        for (int x = 0; x < c.tw; ++x)
            for (int y = 0; y < c.th; ++y)
                EXPECT_EQ(scaled.CodeAt(x, y), origin(c.columns[x], c.rows[y]))
                    << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th << " at " << x << "," << y;
    }
}

TEST(CodeMapScaling, ScalingAMapIntoItselfReadsTheOriginal)
{
    TPexBitmap map = mapOf(2, 2);
    // Source and target are one object, so the old cells must outlast the resize: index 2 needs 2
    // * 1 / 2 = 1 and index 1 needs 1 * 1 / 2 = 0.
    map.AssignScaled(map, 3, 3);
    EXPECT_EQ(map.CodeAt(2, 2), origin(1, 1));
    EXPECT_EQ(map.CodeAt(1, 0), origin(0, 0));
}

TEST(CodeMapScaling, EmptyTargetsSourcesAndTheRowLimit)
{
    const TPexBitmap source = mapOf(3, 3);
    TPexBitmap scaled;
    scaled.AssignScaled(source, 0, 5);
    EXPECT_EQ(scaled.Width(), 0);
    scaled.AssignScaled(source, 5, 0);
    EXPECT_EQ(scaled.Height(), 0);

    // Nothing to sample: background everywhere, never segment 0.
    scaled.AssignScaled(TPexBitmap(), 2, 2);
    EXPECT_EQ(scaled.CodeAt(1, 1), TPexBitmap::InitialCodeCount);

    // The row table ends at 3001 rows; a taller request keeps its top part, still pinned
    // to the requested height.
    scaled.AssignScaled(source, 1, 4001);
    ASSERT_EQ(scaled.Height(), TPexBitmap::MaxScaledHeight);
    // This gives source row 1; pinning to the 3001 rows kept would give 3000 * 2 / 3000 = 2.
    EXPECT_EQ(scaled.CodeAt(0, 3000), origin(0, 3000 * 2 / 4000));
}
