/*
 * Builds the report of the working settings record and sends it to a printer, a PDF or a text
 * file. Each output calls Report() at the moment it runs, so it carries the state of that moment.
 * Choosing a printer or a file name comes first, and cancelling ends the action before a report is
 * built.
 */
#include "SettingsReportActions.h"

#include "DialogService.h"
#include "PrintJob.h"
#include "ReportPrinter.h"
#include "SettingsFile.h"
#include "SettingsModel.h"

#include <QFileInfo>
#include <QPrinter>

TSettingsReportActions::TSettingsReportActions(TSettingsModel& settings,
                                               std::function<TReportPageTexts()> pageTexts,
                                               std::function<char()> separator)
    : FSettings(settings), FPageTexts(std::move(pageTexts)), FSeparator(std::move(separator))
{
}

QList<QByteArray> TSettingsReportActions::Report() const
{
    // Without a callback for the page texts they are derived from the working record, and without
    // one for the separator a point is used.
    const TReportPageTexts page = FPageTexts ? FPageTexts() : PageTextsFor(FSettings.Working);
    return BuildSettingsReport(FSettings.Working, page, FSeparator ? FSeparator() : '.');
}

void TSettingsReportActions::Print1Click()
{
    // Laid out at the printer's own resolution, as the PDF is.
    QPrinter printer(QPrinter::HighResolution);
    if (!kx::ChoosePrinter(printer, QStringLiteral("KX7300 Settings")))
        return;
    if (SetBusy)
        SetBusy(true);
    // Report() is built inside the try as well, so a failure in building or printing switches the
    // busy state off before the exception goes on to the caller.
    try {
        ReportPrinter::PrintLines(printer, Report());
    } catch (...) {
        if (SetBusy)
            SetBusy(false);
        throw;
    }
    if (SetBusy)
        SetBusy(false);
}

void TSettingsReportActions::SaveReport1Click()
{
    const QString path = SettingsFile::WithExtension(kx::dialogs().getSaveFileName(SaveTitle, {}, Filter),
                                                     QStringLiteral("txt"));
    if (!path.isEmpty())
        SaveReport(path);
}

void TSettingsReportActions::SaveReport(const QString& path)
{
    // Only the part after the last dot counts, in any case: "site.v2.PDF" becomes a PDF.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        ReportPrinter::WritePdf(path, Report(), QStringLiteral("KX7300 Settings"));
    else
        ReportPrinter::WriteText(path, Report());
}
