/*
 * Lays text lines out in a fixed-pitch font and sends them to a printer or a PDF, or stores them
 * as plain text. Both paged outputs go through PrintLines into DrawLines, which wraps by character
 * count and starts new pages.
 */
#include "ReportPrinter.h"

#include "PrintJob.h"
#include "SettingsFile.h"
#include "ViewerError.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace ReportPrinter
{

namespace
{

constexpr int LeadingEmptyLines = 3;
const QByteArray Indent = "     ";
const QByteArray ContinuationIndent = "        ";

// A line wider than the page goes on in the next line, broken after the last space that
// fits, so nothing is cut off at the right edge.
QList<QByteArray> WrapLine(const QByteArray& line, qsizetype width)
{
    QList<QByteArray> out;
    QByteArray rest = line;
    QByteArray lead = Indent;
    while (width > lead.size() && lead.size() + rest.size() > width) {
        const qsizetype room = width - lead.size();
        // The search starts one past the last character that fits: a space there means the full
        // room can be used.
        qsizetype cut = rest.lastIndexOf(' ', room);
        // Without a usable space the text is cut at the room itself; a cut of 0 would never
        // shorten the rest.
        if (cut <= 0)
            cut = room;
        out.append(lead + rest.left(cut));
        rest = rest.mid(cut).trimmed();
        lead = Indent + ContinuationIndent;
    }
    out.append(lead + rest);
    return out;
}

} // namespace

QFont ReportFont()
{
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo describes the font really matched. A proportional substitute would break the
    // column count in DrawLines, so the system's fixed family replaces it at the same size.
    if (!QFontInfo(font).fixedPitch()) {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setFamily(fixed.family());
    }
    return font;
}

namespace
{

void DrawLines(QPagedPaintDevice& device, const QList<QByteArray>& lines, const QFont& font)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw kx::ViewerError(QStringLiteral("Printing failed: the printer could not be opened"));
    // Binding the font to the device makes the metrics below come out in its resolution, matching
    // the viewport's units.
    painter.setFont(QFont(font, &device));
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = metrics.lineSpacing();
    const int pageBottom = painter.viewport().height();
    const qsizetype columns =
        painter.viewport().width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    QList<QByteArray> printed(LeadingEmptyLines);
    for (const QByteArray& line : lines)
        printed.append(WrapLine(line, columns));
    int y = metrics.ascent();
    for (const QByteArray& line : printed) {
        // y is the baseline, so the descent must fit above the bottom edge too.
        if (y + metrics.descent() > pageBottom) {
            device.newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, QString::fromLatin1(line));
        y += lineHeight;
    }
    painter.end();
}

} // namespace

void PrintLines(QPagedPaintDevice& device, const QList<QByteArray>& lines, const QFont& font)
{
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        kx::PrintJob(*printer, [&] { DrawLines(device, lines, font); });
    else
        DrawLines(device, lines, font);
}

void WritePdf(const QString& path, const QList<QByteArray>& lines, const QString& title)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("KX7300 Viewer"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        PrintLines(writer, lines);
    }
    // Reached only after drawing succeeded and the block above closed the writer and buffer; an
    // exception while drawing leaves the target path untouched.
    SettingsFile::WriteWhole(path, pdf);
}

void WriteText(const QString& path, const QList<QByteArray>& lines)
{
    SettingsFile::Write(path, lines);
}

} // namespace ReportPrinter
