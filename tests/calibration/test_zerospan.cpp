// Zero and span: the status polling, error codes, the save question, the settings read, the
// mV/V entry in the mode "Direct", and the frame around every action.
#include "CalRig.h"
#include "CalibrationReport.h"
#include "OpenBoxDialogs.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerError.h"
#include "ZeroSpanCalibration.h"

#include <QElapsedTimer>
#include <QFile>

#include <QRegularExpression>
#include <gtest/gtest.h>

using caltest::CalRig;

namespace
{

const QString SaveQuestion =
    "Save calibration in indicator? If you select 'No' here, 'Write Settings' can be "
    "used later to save the calibration.";

// An indicator that acknowledges every command and answers the status query from a list.
std::unique_ptr<CalRig> StatusScript(const QByteArray& query, QList<int> statuses)
{
    // The lambda holds its own copy of the list and takes one status off it per query, hence
    // mutable. Once the list is used up the query gets an empty answer, so polling for too long
    // does not pass for another "done".
    return CalRig::Scripted([query, statuses](const QByteArray& command) mutable -> QByteArray {
        if (command == query)
            return statuses.isEmpty() ? QByteArray() : QByteArray::number(statuses.takeFirst());
        return "0";
    });
}

struct StatusCase {
    QList<int> statuses;
    // How many status queries the list must take, no more and no fewer.
    int queries;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << "statuses";
    for (int s : c.statuses)
        *os << ' ' << s;
}

class StatusSequence : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(StatusSequence, ZeroPollsUntilFiveDoneAnswersSinceTheLastBusy)
{
    auto rig = StatusScript("LDW?;", GetParam().statuses);
    caltest::SignalAnswer entry;
    TZeroSpanCalibration(rig->frame, entry).BtnZeroClick(true);

    // In the second row two 0 answers come before a 1, which cancels them. Five more 0 answers are
    // then needed, making 2 + 1 + 5 = 8 queries. The first row needs 2 + 5 = 7.
    EXPECT_EQ(rig->CountSent("LDW?;"), GetParam().queries);
    EXPECT_EQ(rig->Sent().first(), "LDW;");
    EXPECT_EQ(rig->Sent().last(), "TDD1;");
    EXPECT_EQ(rig->dialogs.texts(), QStringList{SaveQuestion});
    EXPECT_EQ(rig->reads, 1);
    EXPECT_FALSE(rig->pollBusyDuringRead) << "the frame has ended before the settings are read";
    // Locked once and released once. A nested or repeated lock would add entries here.
    EXPECT_EQ(rig->lockChanges, (QList<bool>{true, false}));
    EXPECT_EQ(rig->lcd, TCalibrationFrame::BusyDisplay);
    EXPECT_FALSE(rig->settings.InStep());
    EXPECT_EQ(rig->reports, QStringList{"Zero calibration done (saved in the indicator)."});
    // The log keeps each status in order, including the 0 answers that a later 1 made worthless.
    EXPECT_EQ(rig->frame.Log().Entries().last().statuses, GetParam().statuses);
}

INSTANTIATE_TEST_SUITE_P(Calibration, StatusSequence,
                         ::testing::Values(StatusCase{{1, 1, 0, 0, 0, 0, 0}, 7},
                                           StatusCase{{0, 0, 1, 0, 0, 0, 0, 0}, 8}));

struct ErrorCase {
    int code;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << "error " << c.code;
}

class StatusError : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(StatusError, IsShownThenTheSaveQuestionAndTheSettingsRead)
{
    // One busy answer, then the error code. Nothing is left in the list after that, so a third
    // query would go unanswered.
    auto rig = StatusScript("LWT?;", {1, GetParam().code});
    // The boxes stay open a while, as real ones do: ticks and replies go on meanwhile.
    kxtest::OpenBoxDialogs boxes;
    QElapsedTimer opened;
    // The timer is started once and not again for the second box. The error box therefore stays
    // open until 300 ms have passed, and the save question finds the time already up.
    boxes.closeWhen = [&] { return opened.hasExpired(300); };
    opened.start();
    caltest::SignalAnswer entry;
    TZeroSpanCalibration(rig->frame, entry).BTnSpanClick(true, "30.00");

    // The weight goes first and the span command second. "30.00" is sent as 3000, without its
    // point.
    EXPECT_EQ(rig->Sent().mid(0, 2), (QList<QByteArray>{"CWT3000;", "LWT;"}));
    EXPECT_EQ(rig->CountSent("LWT?;"), 2) << "polling stops at the error";
    // The save question follows even after an error, and the settings are read as well. Only the
    // report of a finished calibration is left out.
    EXPECT_EQ(boxes.texts, (QStringList{GetParam().message, SaveQuestion}));
    EXPECT_FALSE(boxes.timedOut);
    EXPECT_EQ(rig->reads, 1);
    EXPECT_TRUE(rig->reports.isEmpty()) << "an error is no calibration done";
    EXPECT_EQ(rig->frame.Log().Entries().last().outcome, GetParam().message);
}

// Code 107 has no text of its own, so its message ends after the dash and the space.
INSTANTIATE_TEST_SUITE_P(Calibration, StatusError,
                         ::testing::Values(ErrorCase{103, "Error: 103 - Span Too Low"},
                                           ErrorCase{107, "Error: 107 - "}));

TEST(ZeroSpan, NoToTheSaveQuestionSendsNothingAndStillReadsTheSettings)
{
    kxsim::SimOptions options;
    options.calBusyMs = 100;
    auto rig = CalRig::WithSimulator(options);
    // The first question asked is answered with No.
    rig->dialogs.answers = {false};
    caltest::SignalAnswer entry;
    TZeroSpanCalibration(rig->frame, entry).BtnZeroClick(true);

    EXPECT_EQ(rig->Sent().first(), "LDW;");
    // Only a lower bound, since the number of busy answers depends on timing. Five "done" answers
    // are the least that can end the polling.
    EXPECT_GE(rig->CountSent("LDW?;"), 5);
    EXPECT_EQ(rig->CountSent("TDD1;"), 0);
    EXPECT_EQ(rig->reads, 1);
    EXPECT_EQ(rig->reports, QStringList{"Zero calibration done (not saved in the indicator: Write Settings "
                                        "saves it)."});
}

TEST(ZeroSpan, DirectModeSendsTheSignalTypedIn)
{
    auto rig = CalRig::WithSimulator();
    caltest::SignalAnswer entry;
    TZeroSpanCalibration calibration(rig->frame, entry);
    // False selects the entry of a signal instead of a calibration with loads. The signal goes out
    // in ten-thousandths, so the LDW5000 expected below stands for 0.5 mV/V.
    calibration.BtnZeroClick(false);
    entry.text = "-1.2500";
    // The weight text has no part in this mode, and no CWT command may appear among those sent.
    calibration.BTnSpanClick(false, "ignored");

    EXPECT_EQ(entry.prompts, (QStringList{"Enter Zero Signal", "Enter Fullscale Span Signal"}));
    // Each action asks for the present signal, sends the entered one and saves. Zero asks with
    // VAL? and span with LWT?, and no status polling follows.
    EXPECT_EQ(rig->Sent(), (QList<QByteArray>{"VAL?;", "LDW5000;", "TDD1;", "LWT?;", "LWT-12500;", "TDD1;"}));
    EXPECT_TRUE(
        QRegularExpression("^-?\\d+\\.\\d{4}$").match(QString::fromLatin1(entry.offered.at(0))).hasMatch())
        << "the indicator's signal is offered with 4 decimals: " << entry.offered.at(0).toStdString();
    EXPECT_EQ(rig->reads, 2);
}

TEST(ZeroSpan, FailuresEndTheActionWithTheirMessageAndNoSettingsRead)
{
    caltest::SignalAnswer entry;
    {
        // Built directly, without a simulator or a script behind it, so the very first command of
        // either action fails.
        CalRig rig; // not connected
        TZeroSpanCalibration calibration(rig.frame, entry);
        try {
            calibration.BTnSpanClick(true, "3000");
            FAIL() << "span without a connection went on";
        } catch (const kx::ViewerError& e) {
            EXPECT_EQ(e.message(), "Setting calibration weight failed");
        }
        EXPECT_THROW(calibration.BtnZeroClick(true), kx::ViewerError);
        // Two failed actions, each with its own lock and release: the release has to happen while
        // the exception passes through.
        EXPECT_EQ(rig.lockChanges, (QList<bool>{true, false, true, false}));
        EXPECT_FALSE(rig.link.CalibrationBusy());
        EXPECT_EQ(rig.reads, 0);
    }
    auto rig = CalRig::WithSimulator();
    // The entry now reports that it was cancelled.
    entry.ok = false;
    try {
        TZeroSpanCalibration(rig->frame, entry).BtnZeroClick(false);
        FAIL() << "a cancelled entry went on";
    } catch (const kx::ViewerError& e) {
        EXPECT_EQ(e.message(), "mV/V zero calibration cancelled");
    }
    // The signal was asked for before the entry opened. After the cancel neither LDW nor TDD1 may
    // follow.
    EXPECT_EQ(rig->Sent(), QList<QByteArray>{"VAL?;"});
    EXPECT_EQ(rig->reads, 0);
}

} // namespace

namespace
{

TEST(CalibrationReport, TellsWhatWasSentAndWhatTheIndicatorAnswered)
{
    // One busy answer and five "done" answers, the shortest run after a busy one that counts as
    // finished.
    auto rig = StatusScript("LWT?;", {1, 0, 0, 0, 0, 0});
    rig->settings.Working.UnitName = "KX7300";
    rig->settings.Working.UnitSerial = "1234567";
    rig->settings.Working.WeighMode = 1;
    caltest::SignalAnswer entry;
    TZeroSpanCalibration(rig->frame, entry).BTnSpanClick(true, "3000");

    // The date and the checksum are passed in, so the text does not depend on the clock or on a
    // real indicator.
    const QByteArray text = TCalibrationReport::ReportText(QDateTime(QDate(2026, 12, 30), QTime(8, 15)),
                                                           rig->settings.Working, rig->frame.Log(), 560);
    // Only these lines are looked for, and the rest of the report is free to change. The "sent"
    // line leaves out the LWT? queries, whose answers have a line of their own.
    for (const QByteArray& line :
         {QByteArray("Date:              2026-12-30 08:15:00"), QByteArray("KX7300, serial number 1234567"),
          QByteArray("Weighing mode:     Dual Range"), QByteArray("Blocks checksum:   560"),
          QByteArray("Span, 3000 kg: done, saved"), QByteArray("sent: CWT3000 LWT TDD1"),
          QByteArray("status codes: 1 0 0 0 0 0")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();

    const QString file = kxtest::tempDir() + "/report.txt";
    TCalibrationReport::WriteReport(file, text);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the bytes must match exactly, line ends included.
    EXPECT_EQ(written.readAll(), text);
}

} // namespace
