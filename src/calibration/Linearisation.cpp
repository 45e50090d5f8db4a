/*
 * Sets or clears one linearisation point, then queries the same point, so the working settings
 * take the values the indicator reports and not the text typed. Both click handlers take the same
 * path: point from list row, command, read-back, question about saving. A failing step throws and
 * skips those after it.
 */
#include "Linearisation.h"

#include "CalibrationFrame.h"
#include "CommandLink.h"
#include "CommandTable.h"
#include "SettingsModel.h"
#include "ValueText.h"
#include "ViewerError.h"

#include <QScopeGuard>

namespace
{

[[noreturn]] void Fail(const char* message)
{
    throw kx::ViewerError(QString::fromLatin1(message));
}

} // namespace

int TLinearisation::SelectedPoint(int selectedRow) const
{
    // The connection is checked ahead of the row. Rows count from 0 and points from 1, so row 4
    // gives point 5, while -1 or 5 throws.
    FFrame.RequireConnection();
    if (selectedRow < 0 || selectedRow >= PointCount)
        Fail("No linearisation point selected");
    return selectedRow + 1;
}

void TLinearisation::BtnLSetClick(int selectedRow, const QByteArray& weight)
{
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Linearisation point"));
        const int point = SelectedPoint(selectedRow);
        FFrame.Log().Describe(QStringLiteral("Linearisation point %1 set at %2")
                                  .arg(point)
                                  .arg(QString::fromLatin1(weight.trimmed())));
        const QByteArray command = kx::Command(kx::Cmd::LIC, point, TextToCounts(weight));
        if (!FFrame.Command(command, SetTimeoutFactor * FFrame.Link().ResponseTimeout()))
            Fail("Setting linearisation point failed");
        if (!ReadBackPoint(kx::Query(kx::Cmd::LIC, point), point))
            Fail("Reading back linearisation point failed");
        FFrame.AskSaveCalibration();
        return false;
    });
}

void TLinearisation::BtnLClearClick(int selectedRow)
{
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Linearisation point cleared"));
        const int point = SelectedPoint(selectedRow);
        FFrame.Log().Describe(QStringLiteral("Linearisation point %1 cleared").arg(point));
        // No weight follows the point number here, which sets this command apart from the one that
        // sets a point.
        if (!FFrame.Command(kx::Command(kx::Cmd::LIC, point) + ';'))
            Fail("Clearing linearisation point failed");
        if (!ReadBackPoint(kx::Query(kx::Cmd::LIC, point) + ';', point))
            Fail("Reading back linearisation point failed");
        FFrame.AskSaveCalibration();
        return false;
    });
}

bool TLinearisation::ReadBackPoint(const QByteArray& query, int point)
{
    TCommandLink& link = FFrame.Link();
    TSettingsModel& settings = FFrame.Settings();
    // The link reports the point it accepted; it goes into the working record for the pages.
    QObject reading; // the subscription lasts for this read-back only
    // Subscribed before the query goes out, so a report made during Transact is caught. Destroying
    // the context object on return disconnects the lambda; otherwise each read-back would add
    // another subscription.
    QObject::connect(&link, &TCommandLink::LinearisationPoint, &reading,
                     [&settings](int n, qint32 percent, qint32 weight) {
                         // Point 3 goes to index 2.
                         settings.Working.LinPercent.at(n - 1) = percent;
                         settings.Working.LinWeight.at(n - 1) = weight;
                     });
    const bool read =
        link.Transact(query, false, &TCommandLink::LicReply, kx::Command(kx::Cmd::LIC, point) + ',');
    if (read)
        settings.NotifyChanged();
    return read;
}
