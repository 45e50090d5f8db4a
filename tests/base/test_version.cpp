// Reading the embedded version information back from program files, and splitting the
// file version.
#include "CEVersionInfo.h"
#include "TempFile.h"
#include "TestUtil.h"
#include "VersionResource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Goes through all fourteen getters, the four version parts included, so a half-read block fails
// here too. A new getter has to be added to the list by hand.
void ExpectNothingAvailable(const TCEVersionInfo& info)
{
    for (const QString& value :
         {info.CompanyName(), info.FileDescription(), info.FileVersion(), info.Internalname(),
          info.LegalCopyright(), info.LegalTradeMarks(), info.OriginalFilename(), info.ProductName(),
          info.ProductVersion(), info.Comments(), info.MajorVersion(), info.MinorVersion(), info.Release(),
          info.Build()})
        EXPECT_EQ(value, "<info not available>");
}

} // namespace

// Points take precedence over commas, and at most four parts come out. A fifth stays joined to the
// fourth, so 1.2.3.4.5 ends in 4.5. In 3,1.2 the one point decides: the comma stays inside the
// first part and the two parts not given are empty. Text with neither separator, such as 7, counts
// as no version at all.
TEST(VersionInfo, SplitsTheFileVersionAtPointsElseCommas)
{
    using Parts = std::array<QString, 4>;
    const QString na = "<info not available>";
    const struct {
        QString version;
        Parts parts;
    } cases[] = {
        {"1.2.0.0", {"1", "2", "0", "0"}},
        {"2,5,1,7", {"2", "5", "1", "7"}},
        {"10.11.3.4", {"10", "11", "3", "4"}},
        {"1.2.3.4.5", {"1", "2", "3", "4.5"}},
        {"3,1.2", {"3,1", "2", "", ""}},
        {"", {na, na, na, na}},
        {"7", {na, na, na, na}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCEVersionInfo::SplitFileVersion(c.version), c.parts) << c.version.toStdString();
}

TEST(VersionInfo, ReadsTheBlockBuiltIntoThisProgram)
{
    // The test program's own file is read from disk, so the values below have to match the block
    // built into this executable.
    const TCEVersionInfo info(QCoreApplication::applicationFilePath());
    EXPECT_EQ(info.ProductName(), "KX7300 Viewer");
    EXPECT_EQ(info.FileDescription(), "KX7300 Viewer");
    EXPECT_EQ(info.FileVersion(), "1.0.0.0");
    EXPECT_EQ(info.ProductVersion(), "1.0.0.0");
    EXPECT_EQ(info.LegalCopyright(), "Copyright (C) 2026 The KX7300 Viewer developers");
    // Empty, not the not-available text: the block was found and read, it only has nothing to say
    // here.
    EXPECT_EQ(info.LegalTradeMarks(), "");
    EXPECT_EQ(info.MajorVersion(), "1");
    EXPECT_EQ(info.MinorVersion(), "0");
    EXPECT_EQ(info.Release(), "0");
    EXPECT_EQ(info.Build(), "0");
    // The default constructor reads the running program's file.
    EXPECT_EQ(TCEVersionInfo().ProductName(), "KX7300 Viewer");
}

TEST(VersionInfo, FilesWithoutAWellFormedBlockHaveNothingAvailable)
{
    // The start of the running program's own resource serves as the marker, so the cases that use
    // it get past the search and fail on what follows.
    const QByteArray marker = TVersionResource::Embedded().first(16).toByteArray();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no block", QByteArray(5000, 'x')},
        {"empty file", QByteArray()},
        {"marker at the very end", QByteArray(10, 'x') + marker},
        {"marker before bytes without any end", marker + QByteArray(100, 'y')},
        {"no translation entry", kxtest::foreignProgram({{"\\StringFileInfo\\040904b0\\ProductName", "X"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNothingAvailable(TCEVersionInfo(kxtest::writeTempFile("program", c.bytes)));
    }
    // A file that cannot be opened looks the same to the caller as one without a block.
    ExpectNothingAvailable(TCEVersionInfo(QDir(kxtest::tempDir()).filePath("missing.exe")));
}

TEST(VersionInfo, StringsComeFromTheTableTheTranslationNames)
{
    // The translation value picks the string table by name: 040704e4 leads to the second table,
    // and the 040904b0 entry is a decoy that must not be read.
    const QString path = kxtest::writeTempFile(
        "other.exe", kxtest::foreignProgram({{"\\VarFileInfo\\Translation", "040704e4"},
                                             {"\\StringFileInfo\\040904b0\\ProductName", "wrong table"},
                                             {"\\StringFileInfo\\040704e4\\ProductName", "Other"},
                                             {"\\StringFileInfo\\040704e4\\FileVersion", "10.11.3.4"}}));
    const TCEVersionInfo info(path);
    EXPECT_EQ(info.ProductName(), "Other");
    // A string the chosen table lacks is empty once the block itself is readable.
    EXPECT_EQ(info.CompanyName(), "");
    EXPECT_EQ(info.MajorVersion(), "10");
    EXPECT_EQ(info.Build(), "4");
}
