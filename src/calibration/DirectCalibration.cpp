/*
 * Turns a typed zero and full-scale signal into whole units of 0.0001 mV/V and sends them to the
 * indicator, zero first. The click handler runs as one action inside the calibration frame, where
 * a failing step throws and so skips the rest. Both values are parsed and checked before either is
 * sent, and the question about saving follows once both writes have succeeded.
 */
#include "DirectCalibration.h"

#include "CalibrationFrame.h"
#include "CalibrationHost.h"
#include "CommandTable.h"
#include "SettingsModel.h"
#include "ViewerError.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace
{

[[noreturn]] void Fail(const char* message)
{
    throw kx::ViewerError(QString::fromLatin1(message));
}

} // namespace

std::optional<qint32> TDirectCalibration::SignalUnits(const QString& text)
{
    bool ok = false;
    const double value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double units = std::nearbyint(value * 10000.0);
    // The range is tested on the double, because casting one that does not fit a qint32 is
    // undefined. NaN would pass the size comparison, so isfinite has to catch it. An entry of 2.5
    // gives 25000; 300000 gives 3000000000, above 2147483647, and so no value.
    if (!std::isfinite(units) || std::abs(units) > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(units);
}

void TDirectCalibration::btnCalDirectClick(const QString& zeroText, const QString& spanText)
{
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Direct mV/V, zero %1, fullscale %2").arg(zeroText, spanText));
        FFrame.RequireConnection();
        TdataM90& record = FFrame.Settings().Working;
        // Kept in the record before the checks: a refused value stays there to be corrected.
        const std::optional<qint32> zero = SignalUnits(zeroText);
        if (!zero)
            Fail("Invalid mV/V zero value. Calibration failed.");
        // Stored before the span is parsed, so an unreadable span leaves the new zero beside the
        // previous span.
        record.DirectZero = *zero;
        const std::optional<qint32> span = SignalUnits(spanText);
        if (!span)
            Fail("Invalid mV/V span value. Calibration failed.");
        record.DirectSpan = *span;
        CheckSignals(*zero, *span);
        if (!FFrame.Command(kx::Command(kx::Cmd::LDW, *zero), SignalWriteTicks))
            Fail("Writing mV/V zero calibration value failed");
        if (!FFrame.Command(kx::Command(kx::Cmd::LWT, *span), SignalWriteTicks))
            Fail("Writing mV/V span calibration value failed");
        const bool saved = FFrame.AskSaveCalibration();
        FFrame.Log().End(saved ? QStringLiteral("done, saved") : QStringLiteral("done, not saved"));
        FFrame.Host().ReportCalibration(
            QStringLiteral("Direct mV/V calibration done (%1).")
                .arg(saved ? QStringLiteral("saved in the indicator")
                           : QStringLiteral("not saved in the indicator: Write Settings saves it")));
        return true;
    });
}

void TDirectCalibration::CheckSignals(qint32 zero, qint32 span) const
{
    // The limits are inclusive: 32000 passes, 32001 does not. Negative signals are allowed, so
    // zero 0 with span -20000 passes all the tests here.
    if (zero > Limit)
        Fail("Zero mV/V value error. Calibration failed because direct zero value too big. Must be <= "
             "3.2mV/V");
    if (zero < -Limit)
        Fail("Zero mV/V value error. Calibration failed because direct zero value too small. Must be >= "
             "-3.2mV/V");
    if (span > Limit)
        Fail("Span mV/V value error. Calibration failed because direct span value too big. Must be <= "
             "3.2mV/V");
    if (span < -Limit)
        Fail("Span mV/V value error. Calibration failed because direct span value too small. Must be >= "
             "-3.2mV/V");
    if (zero == span)
        Fail("Calibration failed because span and zero mV/V values cannot be equal.");
}
