#pragma once
// Print Settings and Save Report: the working record's report on a printer chosen in the
// print dialog, or into a text or PDF file.
#include "SettingsReport.h"

#include <QString>
#include <functional>

class TSettingsModel;

class TSettingsReportActions
{
public:
    inline static const QString SaveTitle = QStringLiteral("Save Settings Report");
    inline static const QString Filter = QStringLiteral("Text Files (*.txt);;PDF Files (*.pdf)");

    // pageTexts gives what the pages show; separator the configured decimal separator.
    TSettingsReportActions(TSettingsModel& settings, std::function<TReportPageTexts()> pageTexts,
                           std::function<char()> separator);

    QList<QByteArray> Report() const;
    // Print1Click: the print dialog, then the report on the printer.
    void Print1Click();
    // The save dialog, then SaveReport.
    void SaveReport1Click();
    // A ".pdf" name gets a PDF, any other a text file ("txt" added when it has no extension).
    void SaveReport(const QString& path);

    // The hourglass while printing.
    std::function<void(bool)> SetBusy;

private:
    TSettingsModel& FSettings;
    std::function<TReportPageTexts()> FPageTexts;
    std::function<char()> FSeparator;
};
