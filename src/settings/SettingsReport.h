#pragma once
// The settings report: the working record in words, one section per settings page, as it
// is printed, saved as text or written to PDF.
#include <QByteArray>
#include <QList>

class TdataM90;

// The four values the report takes from the pages as they show them.
struct TReportPageTexts {
    QByteArray DirectZero; // the Calibration page's mV/V boxes
    QByteArray DirectSpan;
    QByteArray Buzzer; // the text shown by the buzzer list
    QByteArray Dhcp;   // the text shown by the DHCP list
};

// What the pages show for the record: the mV/V values with four decimals and the system's
// decimal separator, the list entries of the buzzer and DHCP values.
TReportPageTexts PageTextsFor(const TdataM90& record);

// The report lines; counts are shown with the record's decimal point and separator.
QList<QByteArray> BuildSettingsReport(const TdataM90& record, const TReportPageTexts& page, char separator);

// The entry of a list, or "(value N)" for a value beyond it.
QByteArray ReportEntry(const QList<QByteArray>& list, qint32 index);
