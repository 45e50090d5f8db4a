#pragma once
// Prints report lines as a text printer would: three empty lines, then every line with five
// spaces in front, in one fixed-pitch font, starting a new page whenever one is full.
// Drives a printer or a PDF writer alike.
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

class QPagedPaintDevice;

namespace ReportPrinter
{

// The font of the header memo: Courier New 9 points, or the system's fixed-pitch font.
QFont ReportFont();
// The printed lines of each page, as PrintLines lays them out on the device: the leading empty
// lines, then every line indented and wrapped to the width of the page.
QList<QList<QByteArray>> LayOutPages(QPagedPaintDevice& device, const QList<QByteArray>& lines,
                                     const QFont& font = ReportFont());
// Draws the lines onto the device (on a printer only the pages chosen in its dialog); throws kx::ViewerError
// when the device cannot be drawn on, and, on a printer, when its queue refuses the job or no job came of it.
void PrintLines(QPagedPaintDevice& device, const QList<QByteArray>& lines, const QFont& font = ReportFont());
// Writes the lines as a PDF file through a temporary file and a rename.
void WritePdf(const QString& path, const QList<QByteArray>& lines, const QString& title);
// Writes the lines as a text file with CR LF line ends, through a temporary file and a rename.
void WriteText(const QString& path, const QList<QByteArray>& lines);

} // namespace ReportPrinter
