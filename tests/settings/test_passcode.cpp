// The passcode dialog: what the edit lets through, and what Ok and Cancel give back.
#include "passcode.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

TEST(Passcode, TakesOnlyDigitsUpToSix)
{
    TFrmPasscode dialog;
    QTest::keyClicks(dialog.EdtPasscode, "12ab-+ 3456789");
    EXPECT_EQ(dialog.EdtPasscode->text(), "123456");
    QTest::keyClick(dialog.EdtPasscode, Qt::Key_Backspace);
    EXPECT_EQ(dialog.EdtPasscode->text(), "12345");
    EXPECT_EQ(dialog.EdtPasscode->echoMode(), QLineEdit::Password);
}

TEST(Passcode, OkGivesTheDigitsAndCancelNothing)
{
    TFrmPasscode dialog;
    dialog.EdtPasscode->setText("999"); // left over from the last time: emptied
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(dialog.EdtPasscode->text().isEmpty());
        QTest::keyClicks(dialog.EdtPasscode, "4321");
        dialog.BtnOk->click();
    });
    EXPECT_EQ(dialog.AskPasscode(), std::optional<QByteArray>("4321"));
    QTimer::singleShot(0, &dialog, [&] { dialog.BtnCancel->click(); });
    EXPECT_EQ(dialog.AskPasscode(), std::nullopt);
}

} // namespace
