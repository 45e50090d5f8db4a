/*
 * Calibrates zero or span in one of two ways, chosen by the caller's withLoads flag. With loads, a
 * command starts the measurement and the same command code is then polled for its status; by
 * signal, the technician edits a value in mV/V, which is written directly. Both ways end in
 * Finish, which asks about saving and closes the log entry. Failed commands and a cancelled entry
 * throw instead, so they never reach Finish.
 */
#include "ZeroSpanCalibration.h"

#include "CalibrationFrame.h"
#include "CalibrationHost.h"
#include "CommandLink.h"
#include "CommandTable.h"
#include "DialogService.h"
#include "MvEntry.h"
#include "SettingsLists.h"
#include "SettingsModel.h"
#include "ValueText.h"
#include "ViewerError.h"

namespace
{

[[noreturn]] void Fail(const char* message)
{
    throw kx::ViewerError(QString::fromLatin1(message));
}

} // namespace

// Both arguments are kept as references, so the frame and the entry dialog must outlive this
// object.
TZeroSpanCalibration::TZeroSpanCalibration(TCalibrationFrame& frame, TMvEntry& entry)
    : FFrame(frame), FEntry(entry)
{
}

void TZeroSpanCalibration::BtnZeroClick(bool withLoads)
{
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Zero"));
        FFrame.RequireConnection();
        if (withLoads)
            ZeroWithLoads();
        else
            ZeroBySignal();
        return true;
    });
}

void TZeroSpanCalibration::BTnSpanClick(bool withLoads, const QByteArray& spanWeight)
{
    // No connection test of its own: without one the first command fails with its message.
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Span"));
        if (withLoads)
            SpanWithLoads(spanWeight);
        else
            SpanBySignal();
        return true;
    });
}

void TZeroSpanCalibration::ZeroWithLoads()
{
    if (!FFrame.Command(kx::Command(kx::Cmd::LDW) + ';'))
        Fail("Initiating zero calibration failed");
    // Returns 0, -1 or a code above 100, the three cases Finish tells apart.
    const int status = PollCalibrationStatus(kx::Cmd::LDW);
    Finish(QStringLiteral("Zero calibration"), status);
}

void TZeroSpanCalibration::ZeroBySignal()
{
    // The starting value is read with VAL, but the entered one is sent with LDW; the span uses LWT
    // for both.
    const QByteArray text = AskSignal(kx::Cmd::VAL, QStringLiteral("Enter Zero Signal"),
                                      "Reading mV/V value failed", "mV/V zero calibration cancelled");
    FFrame.Log().Describe(QStringLiteral("Zero, %1 mV/V").arg(QString::fromLatin1(text)));
    // The entry always carries four decimals, so its counts are units of 0.0001 mV/V: 1.2500 is
    // sent as 12500.
    if (!FFrame.Command(kx::Command(kx::Cmd::LDW, TextToCounts(text)), SignalWriteTicks))
        Fail("Writing mV/V zero calibration value failed");
    // A direct write has no measurement to poll, so the status is given as 0, which Finish takes
    // as success.
    Finish(QStringLiteral("mV/V zero calibration"), 0);
}

void TZeroSpanCalibration::SpanWithLoads(const QByteArray& spanWeight)
{
    const TdataM90& record = FFrame.Settings().Working;
    FFrame.Log().Describe(
        QStringLiteral("Span, %1 %2")
            .arg(QString::fromLatin1(spanWeight.trimmed()),
                 QString::fromLatin1(SettingsLists::Entry(SettingsLists::Units(), record.Units))));
    // The calibration weight has to be sent before the span is started, as the start command
    // itself carries no weight. A failure here throws, so no span calibration begins with the
    // weight unset.
    if (!FFrame.Command(kx::Command(kx::Cmd::CWT, TextToCounts(spanWeight))))
        Fail("Setting calibration weight failed");
    if (!FFrame.Command(kx::Command(kx::Cmd::LWT) + ';'))
        Fail("Initiating span calibration failed");
    const int status = PollCalibrationStatus(kx::Cmd::LWT);
    Finish(QStringLiteral("Span calibration"), status);
}

void TZeroSpanCalibration::SpanBySignal()
{
    const QByteArray text =
        AskSignal(kx::Cmd::LWT, QStringLiteral("Enter Fullscale Span Signal"),
                  "Reading mV/V span calibration value failed", "mV/V span calibration cancelled");
    FFrame.Log().Describe(QStringLiteral("Span, %1 mV/V").arg(QString::fromLatin1(text)));
    if (!FFrame.Command(kx::Command(kx::Cmd::LWT, TextToCounts(text)), SignalWriteTicks))
        Fail("Writing mV/V span calibration value failed");
    Finish(QStringLiteral("mV/V span calibration"), 0);
}

// The present value, in 0.0001 mV/V, is offered for the technician to change.
QByteArray TZeroSpanCalibration::AskSignal(kx::Cmd cmd, const QString& prompt, const char* readFailed,
                                           const char* cancelled)
{
    // Read before the dialog opens, so a failed query ends the action without asking for anything.
    // Cancelling throws as well, with the caller's own message, and at that point nothing has been
    // written.
    const std::optional<qint32> present = FFrame.Query(cmd);
    if (!present)
        Fail(readFailed);
    // Used in both directions: it holds the starting value for the dialog and then the text
    // entered. A present value of 20000 is offered as 2.0000, with the configured separator.
    QByteArray text = CountsToText(*present, 4, FFrame.DecimalSeparator());
    if (!FEntry.EnterSignal(prompt, text))
        Fail(cancelled);
    return text;
}

// The save question comes first, so the report can say whether the indicator keeps it.
void TZeroSpanCalibration::Finish(const QString& what, int status)
{
    const bool saved = FFrame.AskSaveCalibration();
    // Failed polls end here without a report to the host. Code 103 is logged as "Error: 103 - Span
    // Too Low", and -1 as a failed status query.
    if (status != 0) {
        FFrame.Log().End(status > 100 ? CalibrationErrorText(status) : QStringLiteral("status query failed"));
        return;
    }
    const QString where = saved ? QStringLiteral("saved in the indicator")
                                : QStringLiteral("not saved in the indicator: Write Settings saves it");
    FFrame.Log().End(saved ? QStringLiteral("done, saved") : QStringLiteral("done, not saved"));
    FFrame.Host().ReportCalibration(QStringLiteral("%1 done (%2).").arg(what, where));
}

int TZeroSpanCalibration::PollCalibrationStatus(kx::Cmd cmd)
{
    // Counts down the 0 answers still needed. With the answers 0, 0, 1, 0, 0, 0, 0, 0 it goes 4,
    // 3, back to 5, then down to 0, so polling ends at the eighth query. Two early zeros therefore
    // do not pass for completion.
    int counter = DoneCount;
    int status = 0;
    while (counter > 0) {
        // The wait comes before each query, the first included, so the indicator has some ticks to
        // act on the start command.
        FFrame.Link().WaitTicks(TicksBetweenQueries);
        const std::optional<qint32> value = FFrame.Query(cmd);
        if (!value)
            return -1;
        status = *value;
        // Logged before it is judged, so an error code appears among the status answers too.
        FFrame.Log().Status(status);
        if (status == 1) {
            counter = DoneCount;
        } else if (status == 0) {
            // Answers from 2 to 100, and negative ones, match no branch: they leave the counter as
            // it is and polling goes on.
            --counter;
        } else if (status > 100) {
            ShowCalibrationError(status);
            return status;
        }
    }
    return status;
}

QString TZeroSpanCalibration::StatusText(int code)
{
    // Codes without a text give an empty string, so CalibrationErrorText still shows the number:
    // 110 becomes "Error: 110 - ".
    switch (code) {
    case 101:
        return QStringLiteral("Zero Too High");
    case 102:
        return QStringLiteral("Zero Too Low");
    case 103:
        return QStringLiteral("Span Too Low");
    case 104:
        return QStringLiteral("Span Too High");
    case 105:
        return QStringLiteral("Invalid Zero Cal");
    case 106:
        return QStringLiteral("Internal Error");
    default:
        return {};
    }
}

QString TZeroSpanCalibration::CalibrationErrorText(int code)
{
    return QStringLiteral("Error: %1 - %2").arg(code).arg(StatusText(code));
}

void TZeroSpanCalibration::ShowCalibrationError(int code)
{
    kx::dialogs().showMessage(CalibrationErrorText(code));
}
