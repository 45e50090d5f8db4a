// The help window and the manual it shows: found beside the program, Contents and Index,
// and no link of the manual leading nowhere.
#include "CommandLink.h"
#include "FrmMain.h"
#include "HelpWindow.h"
#include "MainPages.h"
#include "ScriptedDialogs.h"
#include "TempFile.h"
#include "TestUtil.h"
#include "dmViewer.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// The tests that open the help window read the built copy, while the text and link checks read the
// source copy. The first test below ties the two together by comparing them page by page.
const QString kBuiltManual = QStringLiteral(KX_BIN_DIR "/docs");
const QString kSourceManual = QStringLiteral(KX_SOURCE_DIR "/docs");

// A file that cannot be opened reads as an empty string, not as an error. In a comparison with a
// page that has text, a missing copy therefore shows up as a difference.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gives the bare file name of the page in the browser, so the tests do not depend on the folder or
// on an anchor: a source ending in /docs/display.html#top yields display.html. A source that is
// not a local file yields an empty string.
QString Shown(const HelpWindow& help)
{
    return QFileInfo(help.Browser->source().toLocalFile()).fileName();
}

} // namespace

TEST(Help, TheBuildPutsTheManualBesideTheProgram)
{
    // The list comes from the source folder, so a page missing from the build fails but an extra
    // one there goes unnoticed. The two assertions below also stop an empty list from passing,
    // since the loop would then compare nothing.
    const QStringList pages = QDir(kSourceManual).entryList({"*.html"}, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    ASSERT_TRUE(pages.contains("keywords.html"));
    for (const QString& page : pages)
        EXPECT_EQ(ReadText(kBuiltManual + "/" + page), ReadText(kSourceManual + "/" + page))
            << page.toStdString();
}

TEST(Help, ContentsAndIndexOpenTheirPagesAndBackReturns)
{
    kxtest::ScriptedDialogs dialogs;
    HelpWindow help;
    help.SetManualFolder(kBuiltManual);
    ASSERT_TRUE(help.ShowHelpContents());
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(Shown(help), "index.html");
    EXPECT_EQ(help.Browser->documentTitle(), "KX7300 Viewer - Contents");
    ASSERT_TRUE(help.findChild<QToolButton*>("BtnIndex"));
    help.BtnIndex->click();
    EXPECT_EQ(Shown(help), "keywords.html");
    // Clicking a disabled button does nothing, so this check separates a Back button that was
    // never enabled from one that leads to the wrong page.
    ASSERT_TRUE(help.BtnBack->isEnabled());
    help.BtnBack->click();
    EXPECT_EQ(Shown(help), "index.html");
    EXPECT_TRUE(dialogs.shown.empty());
    // Escape pressed while reading the page closes the window.
    QTest::keyClick(help.Browser, Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

TEST(Help, OpensCentredOnTheMainWindowUnderOneTitle)
{
    kxtest::ScriptedDialogs dialogs;
    QWidget mainWindow;
    mainWindow.setGeometry(310, 220, 800, 600);
    mainWindow.show();
    auto* help = new HelpWindow(&mainWindow);
    help->SetManualFolder(kBuiltManual);
    ASSERT_TRUE(help->ShowHelpContents());
    // The distance is the sum of the horizontal and vertical offsets and may be 8 pixels at most:
    // an offset of 3,-4 counts as 7 and passes, 5,4 counts as 9 and fails.
    const QPoint offset = help->frameGeometry().center() - mainWindow.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << "," << offset.y();
    help->BtnIndex->click();
    EXPECT_EQ(help->windowTitle().toStdString(), "KX7300 Viewer Help");
}

TEST(Help, AMissingManualIsReportedNotShownEmpty)
{
    kxtest::ScriptedDialogs dialogs;
    HelpWindow help;
    // The test creates no docs folder under the temporary directory, so the page that
    // ShowHelpIndex looks for is not there.
    help.SetManualFolder(QDir(kxtest::tempDir()).filePath("docs"));
    EXPECT_FALSE(help.ShowHelpIndex());
    EXPECT_FALSE(help.isVisible());
    // Exactly one error must be recorded before the lines below read the first text, because
    // first() needs a list that is not empty.
    ASSERT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error).size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("The user manual page "));
    EXPECT_TRUE(dialogs.texts().first().endsWith("keywords.html could not be found."));
}

// The manual follows the link's cap on reply length when that changes.
TEST(Help, TheTrafficLogPageNamesTheReplyCapAndItsLogLine)
{
    const QString page = ReadText(kSourceManual + "/trafficlog.html");
    // The number is written without group separators, so a cap of 4096 would have to stand in the
    // page as 4096, not as 4,096.
    const QString cap = QString::number(TCommandLink::MaxReplyLength);
    EXPECT_TRUE(page.contains("at most <b>" + cap + " bytes</b>"));
    EXPECT_TRUE(page.contains("TFrmMain.ReceiveData: Reply longer than " + cap + " bytes cut"));
}

TEST(Help, EveryLinkOfTheManualLeadsToAPageAndAnchorThatExist)
{
    // Group 1 is the file and group 2 the anchor: display.html#zoom gives display.html and zoom,
    // while #top gives an empty file and top. The file part may hold no colon, so a link with a
    // scheme does not match and is not checked.
    const QRegularExpression href(R"(href="([^"#:]*)(?:#([^"]*))?")");
    const QDir manual(kSourceManual);
    for (const QString& page : manual.entryList({"*.html"}, QDir::Files)) {
        const QString text = ReadText(manual.filePath(page));
        EXPECT_TRUE(text.contains("<title>")) << page.toStdString();
        for (auto it = href.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch link = it.next();
            // A link with no file part points into the page that holds it, so that page is
            // searched for the anchor.
            const QString target = link.captured(1).isEmpty() ? page : link.captured(1);
            const std::string where = (page + " -> " + link.captured(0)).toStdString();
            ASSERT_TRUE(manual.exists(target)) << where;
            if (!link.captured(2).isEmpty()) {
                // The anchor is looked for as the literal text name="...", so a target marked only
                // with an id attribute would be reported as missing.
                const QString anchor = "name=\"" + link.captured(2) + "\"";
                EXPECT_TRUE(ReadText(manual.filePath(target)).contains(anchor)) << where;
            }
        }
    }
}

// F1 opens the page of what has the focus: a page of the main window, or a dialog box, where
// the main window's help window cannot be reached under the box's modality.
TEST(Help, F1OpensThePageOfThePageOrBoxInUse)
{
    kxtest::ScriptedDialogs dialogs;
    TdatViewer dat(kxtest::writeTempFile("vKX7300.ini", "[General]\nBackgroundImage=vKX7300panel.jpg\n"
                                                        "[Options]\nFirstRun=0\n"));
    TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    window.show();
    const struct {
        TMainPage page;
        const char* expected;
    } cases[] = {{pgLog, "logging.html"}, {pgDisplay, "display.html"}};
    for (const auto& c : cases) {
        window.Pages().ShowPage(c.page);
        // Through the window system's window, as a key pressed reaches the program.
        QTest::keyClick(window.windowHandle(), Qt::Key_F1);
        auto* help = window.findChild<HelpWindow*>();
        ASSERT_TRUE(help) << c.expected;
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(Shown(*help), c.expected);
    }

    QDialog box(&window);
    // The box is a plain QDialog, so this object name is what links it to connecting.html.
    box.setObjectName("FrmComDialog");
    auto* edit = new QLineEdit(&box);
    QString shownInBox;
    // The timer has to be set before exec(), which does not return until the box is closed. It
    // fires once the box's own event loop runs, and the reject() at its end is what lets exec()
    // return.
    QTimer::singleShot(0, &box, [&] {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        // Only a direct child of the box counts, so the main window's help window cannot satisfy
        // the check. The text stays empty if there is no such child and reads hidden if it is not
        // visible, which tells the two failures apart.
        if (auto* help = box.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly))
            shownInBox = help->isVisible() ? Shown(*help) : "hidden";
        box.reject();
    });
    box.exec();
    EXPECT_EQ(shownInBox, "connecting.html");
    EXPECT_TRUE(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error).isEmpty())
        << dialogs.texts().join('\n').toStdString();
}
