// Direct mV/V calibration: the conversions and checks of the two boxes, and the entry dialog.
#include "AbsCal.h"
#include "CalRig.h"
#include "DirectCalibration.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using caltest::CalRig;

namespace
{

// One row of the table: the two typed texts and what must follow from them. The stored values
// count ten-thousandths of a mV/V, so "2.5" is expected as 25000 and "-0.5" as -5000.
struct DirectCase {
    const char* zero;
    const char* span;
    const char* failure; // empty: sent
    // Expected in the working record even for a refused row, because the entry is stored before it
    // is checked.
    qint32 storedZero;
    qint32 storedSpan;
};

void PrintTo(const DirectCase& c, std::ostream* os)
{
    *os << "zero " << c.zero << " mV/V, span " << c.span << " mV/V";
}

class DirectChecks : public ::testing::TestWithParam<DirectCase>
{
protected:
};

TEST_P(DirectChecks, ValuesAreStoredBeforeTheChecks)
{
    const DirectCase& c = GetParam();
    auto rig = CalRig::WithSimulator();
    QString failure;
    // A refused entry shows itself only by the exception, so an empty failure text after this
    // block means the action ran to its end.
    try {
        TDirectCalibration(rig->frame).btnCalDirectClick(c.zero, c.span);
    } catch (const kx::ViewerError& e) {
        failure = e.message();
    }
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(rig->settings.Working.DirectZero, c.storedZero);
    EXPECT_EQ(rig->settings.Working.DirectSpan, c.storedSpan);
    if (failure.isEmpty()) {
        // The order counts as well as the content: zero, span, then the save. The first row must
        // give LDW32000; LWT25000; TDD1; and nothing else.
        EXPECT_EQ(rig->Sent(), (QList<QByteArray>{"LDW" + QByteArray::number(c.storedZero) + ';',
                                                  "LWT" + QByteArray::number(c.storedSpan) + ';', "TDD1;"}));
        EXPECT_EQ(rig->reads, 1);
    } else {
        EXPECT_TRUE(rig->Sent().isEmpty());
        EXPECT_EQ(rig->reads, 0);
    }
    // Checked for refused rows too: the busy state has to end when an exception leaves the action.
    EXPECT_FALSE(rig->link.CalibrationBusy());
}

// The rows sit on both sides of the limit. "3.20001" rounds to 32000 and passes, while "3.2001"
// becomes 32001 and is refused. In the last row the comma makes the zero unreadable, yet the span
// is still stored as 20000.
INSTANTIATE_TEST_SUITE_P(
    Calibration, DirectChecks,
    ::testing::Values(DirectCase{"3.2", "2.5", "", 32000, 25000},
                      DirectCase{"3.20001", "-0.5", "", 32000, -5000},
                      DirectCase{"3.2001", "2.5",
                                 "Zero mV/V value error. Calibration failed because direct zero "
                                 "value too big. Must be <= 3.2mV/V",
                                 32001, 25000},
                      DirectCase{"0.1", "-3.3",
                                 "Span mV/V value error. Calibration failed because direct span value "
                                 "too small. Must be >= -3.2mV/V",
                                 1000, -33000},
                      DirectCase{"1.0", "1.0",
                                 "Calibration failed because span and zero mV/V values cannot be equal.",
                                 10000, 10000},
                      DirectCase{"1,5", "2.0", "Invalid mV/V zero value. Calibration failed.", 0, 20000}));

// The dialog as the technician meets it: typed keys, leaving the box, OK.
class AbsCalDialog : public ::testing::Test
{
protected:
    kxtest::ScriptedDialogs dialogs;
    TFrmAbsCal dialog{[] { return '.'; }};
    QByteArray afterLeaving; // the box's text once the focus has left it

    // Runs the dialog with text typed into the box, then clicks OK.
    QByteArray Enter(const QByteArray& typed)
    {
        // EnterSignal returns only when the dialog is closed, so the typing is queued beforehand
        // and runs inside the dialog's own event loop. The captured references stay valid because
        // this function is still waiting then.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.activateWindow();
            // Without an active window Qt delivers no focus change, and the leaving step below
            // would do nothing.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            dialog.EdtAbsMV->setFocus();
            dialog.EdtAbsMV->clear();
            QTest::keyClicks(dialog.EdtAbsMV, QString::fromLatin1(typed));
            dialog.BtnOk->setFocus(); // leaving the box
            afterLeaving = dialog.EdtAbsMV->text().toLatin1();
            // OK is clicked from a later timer, so whatever leaving the box has queued is handled
            // first.
            QTimer::singleShot(50, &dialog, [&] { dialog.BtnOk->click(); });
        });
        QByteArray text = "0.0000";
        EXPECT_TRUE(dialog.EnterSignal("Enter Zero Signal", text));
        return text;
    }
};

TEST_F(AbsCalDialog, KeepsOnlyNumberKeysAndNormalisesOnLeaving)
{
    EXPECT_EQ(Enter("1,5"), "1.5000");
    EXPECT_EQ(afterLeaving, "1.5000");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // The second run uses the same dialog object. The letters are dropped, which leaves "-0.25",
    // and leaving the box fills it up to four decimals.
    EXPECT_EQ(Enter("x-0a.2b5"), "-0.2500");
    EXPECT_EQ(dialog.lblAbsPrompt->text(), "Enter Zero Signal");
}

TEST_F(AbsCalDialog, OutOfRangeOnlyWarnsAndKeepsTheValue)
{
    EXPECT_EQ(Enter("3.1"), "3.1000");
    EXPECT_EQ(afterLeaving, "3.1000");
    // One warning for the whole run, although the focus leaves the box and OK is clicked as well.
    // The value is accepted, unlike in the direct boxes, where passing the limit ends the action.
    EXPECT_EQ(dialogs.texts(), QStringList{"Out of Range: (-3.0000 to 3.0000)"});
}

TEST_F(AbsCalDialog, CancelGivesNoValue)
{
    QTimer::singleShot(0, &dialog, [&] { dialog.BtnCancel->click(); });
    QByteArray text = "0.5000";
    EXPECT_FALSE(dialog.EnterSignal("Enter Fullscale Span Signal", text));
    // The text goes in as the offered value and comes out as the result, so a cancelled dialog
    // must leave it untouched.
    EXPECT_EQ(text, "0.5000");
}

} // namespace
