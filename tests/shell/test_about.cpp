// The about box: what it shows from the program's own version information, and its shape.
#include "CEVersionInfo.h"
#include "TempFile.h"
#include "TestUtil.h"
#include "about.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(About, ShowsTheProgramsDescriptionVersionAndCopyright)
{
    TfrmAbout about;
    EXPECT_EQ(about.windowTitle(), "About KX7300 Viewer");
    EXPECT_EQ(about.findChild<QLabel*>("lblDescription")->text(), "KX7300 Viewer");
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "Version: 1.00");
    EXPECT_EQ(about.findChild<QLabel*>("lblCopyright")->text(),
              "Copyright (C) 2026 The KX7300 Viewer developers");
    const QFont font = about.lblDescription->font();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 19);
    const QLabel* image = about.findChild<QLabel*>("ImageAbout");
    EXPECT_EQ(image->size(), QSize(57, 57));
    EXPECT_EQ(image->pixmap().size(), QSize(57, 57));
    EXPECT_FALSE(about.windowIcon().isNull());
    EXPECT_EQ(about.findChild<QPushButton*>("BtnOk")->text(), "Ok");
}

TEST(About, IsAFixedBoxWithOnlyACloseButtonThatOkCloses)
{
    TfrmAbout about;
    EXPECT_EQ(about.size(), QSize(352, 144));
    // Equal minimum and maximum sizes are what stop the user from resizing the box.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    about.show();
    // Stops the test if the box never appears, because the check after the click would then pass
    // on a box that was hidden all along.
    ASSERT_TRUE(kxtest::waitUntil([&] { return about.isVisible(); }));
    about.BtnOk->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(About, WithoutVersionInformationEveryTextSaysSo)
{
    TfrmAbout about;
    // Nothing creates this file, so the version information has no source and each text falls back
    // to the same placeholder.
    about.ShowInfo(TCEVersionInfo(QDir(kxtest::tempDir()).filePath("none")));
    const QString na = "<info not available>";
    EXPECT_EQ(about.windowTitle(), "About " + na);
    EXPECT_EQ(about.lblDescription->text(), na);
    // Three parts are missing: release, minor and the one joined to it. The last two stand side by
    // side because the line puts no dot between them.
    EXPECT_EQ(about.lblVersion->text(), "Version: " + na + "." + na + na);
    EXPECT_EQ(about.lblCopyright->text(), na);
}

TEST(About, VersionLineJoinsReleaseToMinor)
{
    const struct {
        QByteArray version;
        QString line;
    } cases[] = {
        {"1.2.0.0", "Version: 1.20"}, {"10.11.3.4", "Version: 10.113"}, {"2,5,1,7", "Version: 2.51"}};
    for (const auto& c : cases) {
        // The translation value names the string block, so the 040904b0 in both entries has to
        // match for the version to be found.
        const QString path = kxtest::writeTempFile(
            "v.exe", kxtest::foreignProgram({{"\\VarFileInfo\\Translation", "040904b0"},
                                             {"\\StringFileInfo\\040904b0\\FileVersion", c.version}}));
        EXPECT_EQ(TfrmAbout::VersionLine(TCEVersionInfo(path)), c.line);
    }
}
