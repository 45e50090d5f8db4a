// The options dialog: how time-outs are shown and stored, the limits of the edits, and
// FirstRun on every way of closing.
#include "NumEdit.h"
#include "ScriptedDialogs.h"
#include "TempFile.h"
#include "TestUtil.h"
#include "dmViewer.h"
#include "option.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

using Kind = kxtest::ScriptedDialogs::Shown::Kind;
// Compared whole with the text of the warning box, so the dialog's wording and this string have to
// change together.
const QString kRangeWarning = "The number must be within the range 0.5s to 20s";

// Each test gets its own file, record and dialog. Members go in reverse order of declaration: the
// dialog before the record it was built on, and the scripted dialogs last of all.
class Options : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file holds tenths of a second: 20 is shown as 2 and 70 as 7. FirstRun starts at 1 so
        // that a test can see it being cleared.
        path = kxtest::writeTempFile("vKX7300.ini",
                                     "[Connection]\nSerTimeout=20\nTcpTimeout=70\n[Options]\nFirstRun=1\n");
        dat = std::make_unique<TdatViewer>(path);
        dialog = std::make_unique<TfrmOptions>(*dat);
        dialog->show();
        dialog->activateWindow();
        // hasFocus() is false for a widget in an inactive window, so the focus checks would mean
        // nothing without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    TNumEdit* serial() { return dialog->findChild<TNumEdit*>("edtSerialTimeout"); }
    TNumEdit* tcp() { return dialog->findChild<TNumEdit*>("edtTCPTimeout"); }

    // Selecting everything makes the first key replace the old text, and real key events let the
    // edit react as it does to a user.
    void type(TNumEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Moves the focus as a click or Tab would, and lets the edit react.
    void focusTo(QWidget* widget)
    {
        // An edit that refuses to be left has the focus again only after events have run, so
        // callers check hasFocus() after the spin.
        widget->setFocus(Qt::TabFocusReason);
        kxtest::spin(20);
    }

    kxtest::ScriptedDialogs dialogs;
    QString path;
    std::unique_ptr<TdatViewer> dat;
    std::unique_ptr<TfrmOptions> dialog;
};

} // namespace

TEST(OptionsText, StoredTenthsShowAsTheShortestSeconds)
{
    // Whole seconds carry no decimals: 200 tenths give "20", not "20.0", while 5 tenths keep the
    // leading zero.
    const struct {
        int tenths;
        QString text;
    } cases[] = {{20, "2"}, {70, "7"}, {5, "0.5"}, {22, "2.2"}, {200, "20"}};
    for (const auto& c : cases)
        EXPECT_EQ(TfrmOptions::TimeoutText(c.tenths), c.text) << c.tenths;
}

TEST(OptionsText, SecondsRoundToTenthsWithHalvesToEven)
{
    // 2.25 and 2.75 are exact in binary, so 22.5 and 27.5 are true ties and go to the even 22 and
    // 28. Rounding halves up would give 23 for the first, cutting off 27 for the second.
    const struct {
        double seconds;
        int tenths;
    } cases[] = {{2.25, 22}, {2.75, 28}, {0.5, 5}, {20, 200}, {1.24, 12}, {1.26, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(TfrmOptions::TimeoutTenths(c.seconds), c.tenths) << c.seconds;
}

TEST_F(Options, ShowsTheStoredTimeoutsAndOkStoresTheTypedOnes)
{
    EXPECT_EQ(dialog->windowTitle(), "Options");
    EXPECT_EQ(serial()->text(), "2");
    EXPECT_EQ(tcp()->text(), "7");
    type(serial(), "2.25");
    type(tcp(), "2.75");
    dialog->findChild<QPushButton*>("BtnOk")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dat->SerTimeout(), 22);
    EXPECT_EQ(dat->TcpTimeout(), 28);
    EXPECT_FALSE(dat->FirstRun());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Options, OutOfRangeSerialTimeoutTurnsRedAndCannotBeLeftExceptToCancel)
{
    type(serial(), "0.4");
    EXPECT_EQ(serial()->palette().color(QPalette::Text), QColor(Qt::red));
    focusTo(tcp());
    EXPECT_TRUE(serial()->hasFocus());
    // The whole list is compared, so this also proves there was just one warning. The list is
    // never cleared here, and the later counts of 2 and 3 include this one.
    EXPECT_EQ(dialogs.texts(Kind::Warning), QStringList{kRangeWarning});

    // Enter presses Ok without leaving the edit: still nothing stored, the same warning.
    dialog->findChild<QPushButton*>("BtnOk")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialogs.texts(Kind::Warning).size(), 2);

    // A mouse click on Ok first takes the focus from the edit: one warning, not two.
    QPushButton* ok = dialog->findChild<QPushButton*>("BtnOk");
    ok->setFocus(Qt::MouseFocusReason);
    ok->click();
    kxtest::spin(20);
    EXPECT_TRUE(serial()->hasFocus());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialogs.texts(Kind::Warning).size(), 3);

    QPushButton* cancel = dialog->findChild<QPushButton*>("BtnCancel");
    EXPECT_EQ(cancel->property("tag").toInt(), 1234567890);
    // The edit still holds 0.4, yet Cancel may take the focus and the count of warnings stays at
    // 3.
    focusTo(cancel);
    EXPECT_TRUE(cancel->hasFocus());
    EXPECT_EQ(dialogs.texts(Kind::Warning).size(), 3);
    cancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Still the 20 from the file; FirstRun is cleared even though the dialog was rejected.
    EXPECT_EQ(dat->SerTimeout(), 20);
    EXPECT_FALSE(dat->FirstRun());
}

TEST_F(Options, OutOfRangeTcpTimeoutKeepsTheFocusWithoutAWarning)
{
    type(tcp(), "21");
    EXPECT_EQ(tcp()->palette().color(QPalette::Text), QColor(Qt::red));
    focusTo(serial());
    EXPECT_TRUE(tcp()->hasFocus());
    EXPECT_TRUE(dialogs.shown.empty());
    // The upper limit itself is in range: 20 turns the text black again and lets the focus go.
    type(tcp(), "20");
    EXPECT_EQ(tcp()->palette().color(QPalette::Text), QColor(Qt::black));
    focusTo(serial());
    EXPECT_TRUE(serial()->hasFocus());
}

TEST_F(Options, TheCloseBoxStoresOnlyFirstRun)
{
    // A valid value, so only the way of closing can keep it from being stored as 30.
    type(serial(), "3");
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dat->SerTimeout(), 20);
    EXPECT_FALSE(dat->FirstRun());
}

// The question before a write is on until its box is cleared and Ok pressed; a new dialog
// shows the stored choice.
TEST_F(Options, TheWriteQuestionIsStoredByOkOnly)
{
    auto* confirm = dialog->findChild<QCheckBox*>("CkBConfirmWrite");
    ASSERT_NE(confirm, nullptr);
    // The file has no entry for this box, so checked is the default.
    EXPECT_TRUE(confirm->isChecked());
    confirm->setChecked(false);
    dialog->close();
    EXPECT_TRUE(dat->ConfirmWrite());

    // A second dialog on the same record, as the first was closed without Ok and must have left
    // the choice on.
    TfrmOptions again(*dat);
    again.findChild<QCheckBox*>("CkBConfirmWrite")->setChecked(false);
    again.BtnOk->click();
    EXPECT_FALSE(dat->ConfirmWrite());
    EXPECT_FALSE(TfrmOptions(*dat).CkBConfirmWrite->isChecked());
}
