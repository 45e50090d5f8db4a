/*
 * Turns report lines into fixed-pitch pages and draws them on a printer or into a PDF, or saves
 * them as plain text. PrintLines wraps the drawing in kx::PrintJob for a printer and calls
 * DrawLines directly otherwise. DrawLines gets its pages from LayOutPages, which breaks long lines
 * with WrapLine. Measuring and drawing must use the same font on the same device, or the lines
 * would not fit as computed. WritePdf takes this path too, while WriteText skips the layout.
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
// Added to Indent, so a continued line starts after 13 spaces and can be told from a new one.
const QByteArray ContinuationIndent = "        ";

// A line wider than the page goes on in the next line, broken after the last space that
// fits, so nothing is cut off at the right edge.
QList<QByteArray> WrapLine(const QByteArray& line, qsizetype width)
{
    QList<QByteArray> out;
    QByteArray rest = line;
    QByteArray lead = Indent;
    // With a width of 20, the first piece has room for 15 characters and each later one for 7. A
    // width no larger than the lead ends the loop, so room is at least 1 and each pass shortens
    // rest.
    while (width > lead.size() && lead.size() + rest.size() > width) {
        const qsizetype room = width - lead.size();
        // The search starts at index room, one past the last character that fits, so a word ending
        // exactly at the edge stays whole. With no space to break at, or just one at the very
        // start, the text is cut at the full width.
        qsizetype cut = rest.lastIndexOf(' ', room);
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
    // QFontInfo describes the font really found, which may be a proportional substitute; columns
    // would not line up in that.
    if (!QFontInfo(font).fixedPitch()) {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setFamily(fixed.family());
    }
    return font;
}

QList<QList<QByteArray>> LayOutPages(QPagedPaintDevice& device, const QList<QByteArray>& lines,
                                     const QFont& font)
{
    // Exact metrics at the device's own resolution: a character width rounded to whole screen
    // pixels would fit more columns on a line than the paper has room for.
    const QFontMetricsF metrics(QFont(font, &device), &device);
    const qreal advance = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('M')), 1);
    const qsizetype columns = static_cast<qsizetype>(device.width() / advance);
    // The first line needs ascent plus descent and each further one a line spacing. With height
    // 1000, ascent 30, descent 10 and spacing 45, 960 / 45 gives 21, plus 1 is 22 lines. At least
    // 1 is kept, or the loop that cuts the pages would not advance.
    const int perPage =
        std::max(1, static_cast<int>((device.height() - metrics.ascent() - metrics.descent()) /
                                     metrics.lineSpacing()) +
                        1);
    // The empty lines count towards the first page, and because of them even an empty report has
    // one page.
    QList<QByteArray> printed(LeadingEmptyLines);
    for (const QByteArray& line : lines)
        printed.append(WrapLine(line, columns));
    QList<QList<QByteArray>> pages;
    for (qsizetype i = 0; i < printed.size(); i += perPage)
        pages.append(printed.mid(i, perPage));
    return pages;
}

namespace
{

void DrawLines(QPagedPaintDevice& device, const QList<QByteArray>& lines, const QFont& font)
{
    const QList<QList<QByteArray>> pages = LayOutPages(device, lines, font);
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    QList<int> chosen;
    // Page numbers start at 1. The range from the print dialog applies to a QPrinter; other
    // devices get all the pages.
    for (int page = 1; page <= pages.size(); ++page)
        if (!printer || kx::PageChosen(*printer, page))
            chosen.append(page);
    // Checked before the painter begins, so a range without pages fails before anything is drawn.
    if (chosen.isEmpty())
        throw kx::ViewerError(
            QStringLiteral("Printing failed: the report has %1 pages, none of them in the range chosen")
                .arg(pages.size()));
    QPainter painter;
    if (!painter.begin(&device))
        throw kx::ViewerError(QStringLiteral("Printing failed: the printer could not be opened"));
    const QFont deviceFont(font, &device);
    painter.setFont(deviceFont);
    const QFontMetricsF metrics(deviceFont, &device);
    for (const int page : chosen) {
        // begin() has already opened the first page, so a new one is started before each later
        // page.
        if (page != chosen.constFirst())
            device.newPage();
        // drawText places the baseline at y, so the first line starts one ascent down to lie
        // wholly on the page.
        qreal y = metrics.ascent();
        for (const QByteArray& line : pages[page - 1]) {
            painter.drawText(QPointF(0, y), QString::fromLatin1(line));
            y += metrics.lineSpacing();
        }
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
        // The inner block ends the writer before its buffer, and both before pdf is saved, so the
        // document is complete by then.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("KX7300 Viewer"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // Size, margins and resolution must be set before PrintLines, which takes the columns and
        // lines from them. A4 less the margins is 180 mm wide, about 2126 dots at 300 per inch.
        writer.setResolution(300);
        PrintLines(writer, lines);
    }
    SettingsFile::WriteWhole(path, pdf);
}

void WriteText(const QString& path, const QList<QByteArray>& lines)
{
    SettingsFile::Write(path, lines);
}

} // namespace ReportPrinter
