// The Test page: what Enter and Send put on the wire and in the memo, framing, the
// 500-line rule, and lines only while the page is shown.
#include "CommandLink.h"
#include "LinkPeers.h"
#include "TerminalPage.h"

#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace
{

class TerminalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<linktest::FakeTransport>();
        // Taken before the move, since the link owns the transport from the next line on.
        transport = owned.get();
        link.InstallTransport(std::move(owned));
        link.SetLinkMode(lmTerminal);
        // Joins the link to the page as a program would, so a sent command and a received reply
        // both reach the memo through ShowTerminalLine.
        QObject::connect(&link, &TCommandLink::TerminalLine, &link,
                         [this](const QByteArray& line) { page.ShowTerminalLine(line); });
        // The page has to be visible before any line arrives, because lines for a hidden page are
        // dropped.
        page.show();
        page.activateWindow();
        page.FocusSendEdit();
    }

    QStringList Lines() const
    {
        const QString text = page.MemoRx->toPlainText();
        // Splitting an empty text would give a list with one empty string, which would look like
        // one line.
        return text.isEmpty() ? QStringList() : text.split('\n');
    }

    void TypeAndEnter(const QString& text)
    {
        page.EdtSendStr->setText(text);
        QTest::keyClick(page.EdtSendStr, Qt::Key_Return);
    }

    kxtest::ScriptedDialogs dialogs;
    TCommandLink link;
    linktest::FakeTransport* transport = nullptr;
    // Holds a reference to link, so it is declared after it and destroyed before it.
    TTerminalPage page{link};
};

TEST_F(TerminalTest, EnterAndSendFrameTheCommandAsChosen)
{
    struct Case {
        bool stxEtx;
        bool byButton;
        QByteArray wire;
        // The memo shows the ';' terminator but leaves out the STX and ETX characters.
        QString shown;
    };
    const Case cases[] = {
        {false, false, "IDN?;", ">>>IDN?;"},
        {true, false, "\x02IDN?\x03", ">>>IDN?"},
        {false, true, "IDN?;", ">>>IDN?;"},
        {true, true, "\x02IDN?\x03", ">>>IDN?"},
    };
    for (const Case& c : cases) {
        // Wire and memo are emptied so that each case is compared with its own output alone.
        transport->written.clear();
        page.MemoRx->clear();
        page.CbStxEtx->setChecked(c.stxEtx);
        if (c.byButton) {
            page.EdtSendStr->setText("IDN?");
            page.BtnSend->click();
        } else {
            TypeAndEnter("IDN?");
        }
        EXPECT_EQ(transport->written, QList<QByteArray>({c.wire})) << c.stxEtx << c.byButton;
        EXPECT_EQ(Lines(), QStringList({c.shown}));
        EXPECT_EQ(page.focusWidget(), page.EdtSendStr);
    }
}

// Typed at whatever holds the focus after the action, as the user's next keys would be.
TEST_F(TerminalTest, AfterEveryActionTheNextTypingReplacesTheCommand)
{
    // The clicks are sent as mouse events because a mouse press can move the focus to the button
    // or box, which a call of click() would not do.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"Enter", [&] { QTest::keyClick(page.EdtSendStr, Qt::Key_Return); }},
        {"Send", [&] { QTest::mouseClick(page.BtnSend, Qt::LeftButton); }},
        {"Clear", [&] { QTest::mouseClick(page.BtnClear, Qt::LeftButton); }},
        {"STX/ETX box", [&] { QTest::mouseClick(page.CbStxEtx, Qt::LeftButton); }},
    };
    for (const auto& [name, action] : actions) {
        page.EdtSendStr->setText("IDN?");
        action();
        QWidget* focus = page.focusWidget();
        // The keys below need a widget to go to.
        ASSERT_NE(focus, nullptr) << name;
        QTest::keyClicks(focus, "ADR?");
        // Holds only if the edit has the focus and its whole text is selected. With the cursor at
        // the end, the result would be "IDN?ADR?"; with the focus elsewhere, "IDN?" would remain.
        EXPECT_EQ(page.EdtSendStr->text().toStdString(), "ADR?") << name;
    }
}

TEST_F(TerminalTest, EmptyEditSendsAndShowsNothing)
{
    // Both ways of sending are tried, as each could miss the check for an empty text.
    TypeAndEnter("");
    page.BtnSend->click();
    EXPECT_TRUE(transport->written.isEmpty());
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(TerminalTest, RepliesAppearWithoutTheirTerminator)
{
    TypeAndEnter("IDN?");
    // The reply ends in CR and LF; neither may reach the memo, not even as an empty extra line.
    link.ReceiveData("\"KX7300\",\"1234567\",\"R60u\"\r\n");
    EXPECT_EQ(Lines(), QStringList({">>>IDN?;", "\"KX7300\",\"1234567\",\"R60u\""}));
}

TEST_F(TerminalTest, PastFiveHundredLinesTheFirstTenGoInOneStep)
{
    for (int i = 1; i <= 501; ++i)
        page.ShowTerminalLine("line " + QByteArray::number(i));
    // The limit may be passed by one line: the trimming comes with the line after it.
    ASSERT_EQ(Lines().size(), 501);
    page.ShowTerminalLine("next");
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 492);
    EXPECT_EQ(lines.first(), "line 11");
    EXPECT_EQ(lines.last(), "next");
    page.ShowTerminalLine("and one more");
    EXPECT_EQ(Lines().size(), 493) << "500 lines or fewer: nothing removed";
    // The dropped lines are gone for good, not kept in an undo history that grows all session.
    EXPECT_EQ(page.MemoRx->document()->availableUndoSteps(), 0);
}

TEST_F(TerminalTest, LinesWhileThePageIsHiddenAreNeverShown)
{
    page.hide();
    TypeAndEnter("IDN?");
    link.ReceiveData("0\r");
    page.show();
    // Hiding the page does not stop the sending. The echo and the reply are lost to the memo and
    // do not turn up once the page is shown again.
    EXPECT_EQ(transport->written, QList<QByteArray>({"IDN?;"}));
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(TerminalTest, ClearEmptiesTheMemoAndReturnsTheFocus)
{
    TypeAndEnter("IDN?");
    // Moves the focus away from the edit first, so that the check below proves that Clear brings
    // it back.
    page.BtnClear->setFocus();
    page.BtnClear->click();
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(page.focusWidget(), page.EdtSendStr);
    EXPECT_TRUE(page.MemoRx->isReadOnly());
}

} // namespace
