// The settings report, line for line for a new record, and the lines that depend on the
// weighing mode, the decimal separator and each setpoint type.
#include "Printers.h"
#include "ReportPrinter.h"
#include "SettingsRecord.h"
#include "SettingsReport.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPrinter>
#include <gtest/gtest.h>

namespace
{

using Lines = QList<QByteArray>;

// These four texts are handed to the report ready-made and must appear in it unchanged, whatever
// the record holds: direct zero, direct fullscale, buzzer and DHCP, in that order.
const TReportPageTexts Page{"0.0000", "2.0000", "OFF", "ON"};

TEST(SettingsReport, NewRecordLineForLine)
{
    const Lines expected{
        "KX7300 SN: Version  ID: ",
        "Address = 0",
        "",
        " --- BUILD ---",
        "  Weighing Mode: Single",
        "  Units: kg",
        "  Max1 = 4000, e1 = 1",
        "  High Resolution: off",
        "  Additive Tare Maximum: 0",
        "  Direct Cal mV/V Zero: 0.0000",
        "  Direct Cal mV/V Fullscale: 2.0000",
        "  Synch Frequency: 50 Hz",
        "",
        " --- OPTION ---",
    };
    const Lines report = BuildSettingsReport(TdataM90(), Page, '.');
    // Stops the test on a short report, so that last() below is not called on an empty list.
    ASSERT_GE(report.size(), expected.size());
    EXPECT_EQ(report.mid(0, expected.size()), expected);
    // EachSetpointType relies on this count: with no setpoint in use the heading is the last of 57
    // lines, so setpoint lines start at index 57.
    EXPECT_EQ(report.size(), 57); // single range, no setpoint in use
    EXPECT_EQ(report.last(), " --- SETPOINT ---");
    EXPECT_TRUE(report.contains("  Buzzer enable: OFF"));
    EXPECT_TRUE(report.contains("  DHCP: ON"));
    EXPECT_TRUE(report.contains("  Serial 5: Port: 2222"));
    EXPECT_TRUE(report.contains("       Mode: Single"));
    EXPECT_TRUE(report.contains("      Space: Rows: 0, Columns: 0"));
}

TEST(SettingsReport, RangeAndSeparator)
{
    TdataM90 dual;
    // A second range adds its own line at index 7 and moves the rest down by one; with a single
    // range, index 7 is the High Resolution line, as the comma record below shows.
    dual.WeighMode = 1;
    Lines report = BuildSettingsReport(dual, Page, '.');
    EXPECT_EQ(report[6], "  Max1 = 4000, e1 = 1");
    EXPECT_EQ(report[7], "  Max2 = 6000, e2 = 2");

    TdataM90 comma;
    // Weights are kept as whole counts and the separator is only placed in the text: with two
    // decimals 4000 prints as 40,00 and a zero band of 150 as 1,50. Resolution1 is an index, not a
    // step: index 2 stands for a step of 5 counts, printed as 0,05.
    comma.DecimalPoint = 2;
    comma.Resolution1 = 2;
    comma.ZeroBand = 150;
    report = BuildSettingsReport(comma, Page, ',');
    EXPECT_EQ(report[6], "  Max1 = 40,00, e1 = 0,05");
    EXPECT_EQ(report[7], "  High Resolution: off");
    EXPECT_TRUE(report[17].endsWith("Zero Band: 1,50")) << report[17].constData();
}

TEST(SettingsReport, EachSetpointType)
{
    // Type 0 prints nothing. Type 1 alone prints Logic and Hysteresis; types 2 and 9 print
    // Tolerance instead and leave Logic out. Types 4 and 7 give one line with just the alarm.
    // Types 7 and 9 have no name in the list of types, so the number itself is printed.
    struct Case {
        qint32 type;
        Lines lines;
    } cases[] = {
        {0, {}},
        {1,
         {"   Setpoint 1:  Active",
          "          Source: Gross, Direction: Over, Logic: High, Lock: Off, Alarm: None",
          "       In-flight: 12, Hysteresis: 3"}},
        {2,
         {"   Setpoint 1:  Motion", "          Source: Gross, Direction: Over  Lock: Off, Alarm: None",
          "       In-flight: 12, Tolerance: 3"}},
        {4, {"   Setpoint 1:  Error,   Alarm: None"}},
        {7, {"   Setpoint 1:  (value 7),   Alarm: None"}},
        {9,
         {"   Setpoint 1:  (value 9)", "          Source: Gross, Direction: Over  Lock: Off, Alarm: None",
          "       In-flight: 12, Tolerance: 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TdataM90 r;
        r.Setpoints[0].Type = c.type;
        // The first value is printed as In-flight and the second as Hysteresis or Tolerance; the
        // third, 500, appears in none of the expected lines.
        r.SetpointValues[0] = {12, 3, 500};
        const Lines report = BuildSettingsReport(r, Page, '.');
        // Skips the 57 lines of a report without setpoints. For type 0 the remainder must be
        // empty, which shows that an unused setpoint adds no line.
        EXPECT_EQ(report.mid(57), c.lines);
    }
}

TEST(SettingsReport, PageTextsOfARecord)
{
    TdataM90 r;
    // The value is in ten-thousandths, so -125 reads -0.0125. The whole part is 0 and carries no
    // sign of its own, so the minus is easily lost here.
    r.DirectZero = -125;
    r.Buzzer = 1;
    r.EthDhcp = 0;
    const TReportPageTexts texts = PageTextsFor(r);
    // The separator comes from the system's locale, so the expected texts are built with it and
    // the test also passes where it is a comma.
    const QByteArray point = QLocale::system().decimalPoint().toLatin1();
    EXPECT_EQ(texts.DirectZero, "-0" + point + "0125");
    EXPECT_EQ(texts.DirectSpan, "2" + point + "0000");
    EXPECT_EQ(texts.Buzzer, "On");
    EXPECT_EQ(texts.Dhcp, "OFF");
}

TEST(SettingsReport, PdfAndTextFiles)
{
    const QString dir = kxtest::tempDir();
    Lines lines = BuildSettingsReport(TdataM90(), Page, '.');
    // 57 report lines and these 20 make 77, which must fill exactly two pages.
    for (int i = 0; i < 20; ++i) // long enough for a second page
        lines << "line " + QByteArray::number(i);
    ReportPrinter::WritePdf(dir + "/r.pdf", lines, "Settings");
    QFile pdf(dir + "/r.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // "/Type /Page" also matches the start of "/Type /Pages", the node that holds the page tree,
    // so those matches are taken off again: 3 - 1 = 2.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 2);
    ReportPrinter::WriteText(dir + "/r.txt", lines.mid(0, 2));
    QFile txt(dir + "/r.txt");
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // Every line ends in CR LF, the last one included. The file is opened without the Text flag,
    // so the line ends are compared as they were written.
    EXPECT_EQ(txt.readAll(), "KX7300 SN: Version  ID: \r\nAddress = 0\r\n");
}

int PdfPages(const QString& path)
{
    QFile pdf(path);
    // -1 equals no real page count, so a file that was not written cannot pass for an empty one.
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = pdf.readAll();
    return static_cast<int>(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
}

// A printer on A4 that prints into a PDF file, as a print queue would be given the pages.
void SetUpA4(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // A4 is 210 mm wide, so 190 mm remain between the margins; width() gives that printable width
    // in device pixels.
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// Lines of every length from 60 to 200 characters: whatever the number of columns that fit,
// some of them end right at the margin.
Lines LinesOfEveryLength()
{
    Lines lines;
    // The prefix has 12 characters and the repeated text 225, enough for the 188 that the longest
    // line takes; each line is therefore exactly n characters long.
    for (int n = 60; n <= 200; ++n)
        lines << QByteArray("  Serial 1: ") + QByteArray("Auto.lo, 9600, ").repeated(15).left(n - 12);
    return lines;
}

// At screen resolution a character of the 9-point font is 7.19 pixels wide; laid out with
// whole pixels, 109 columns were taken to fit where 106 do. At any resolution every printed
// line must end inside the margins.
TEST(ReportPrinting, EveryLineEndsInsideTheMargins)
{
    for (const QPrinter::PrinterMode mode : {QPrinter::ScreenResolution, QPrinter::HighResolution}) {
        SCOPED_TRACE(mode);
        QPrinter printer(mode);
        SetUpA4(printer, kxtest::tempDir() + "/wide.pdf");
        // Font and metrics are both made for the printer, so that text widths come in the same
        // pixels as printer.width(). Screen metrics would make the comparison meaningless.
        const QFont font(ReportPrinter::ReportFont(), &printer);
        const QFontMetricsF metrics(font, &printer);
        const QList<Lines> pages = ReportPrinter::LayOutPages(printer, LinesOfEveryLength());
        qsizetype printed = 0;
        qreal widest = 0;
        for (const Lines& page : pages)
            for (const QByteArray& line : page) {
                ++printed;
                widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(line)));
                EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(line)), printer.width())
                    << line.constData();
            }
        // Lengths 60 to 200 make 141 input lines, so a larger number of printed lines can only
        // come from wrapping.
        EXPECT_GT(printed, 3 + 141);               // the long lines were wrapped, not cut
        // Without this, a layout that wrapped far too early would pass the margin check.
        EXPECT_GT(widest, printer.width() * 0.95); // and the room was used
    }
}

struct TRangeCase {
    const char* name;
    const char* ranges; // empty: all pages
    int pages;          // printed; -1: the print fails
};

// GoogleTest finds this function by its name and uses it to show the parameter; without it a
// failure would list the raw bytes of the struct.
void PrintTo(const TRangeCase& c, std::ostream* os)
{
    *os << c.name << " (pages \"" << c.ranges << "\")";
}

class ReportPageRange : public ::testing::TestWithParam<TRangeCase>
{
};

// The page range chosen in the print dialog is what comes out.
TEST_P(ReportPageRange, PrintsThePagesChosen)
{
    const TRangeCase& row = GetParam();
    const QString path = kxtest::tempDir() + "/" + row.name + ".pdf";
    QPrinter printer(QPrinter::HighResolution);
    SetUpA4(printer, path);
    Lines lines;
    for (int i = 0; i < 200; ++i)
        lines << "line " + QByteArray::number(i);
    // The ranges in the table assume three pages: page 3 must exist for "1,3", and "4-5" must lie
    // wholly beyond the end.
    ASSERT_EQ(ReportPrinter::LayOutPages(printer, lines).size(), 3);
    // An empty text leaves the printer at its default of all pages.
    if (*row.ranges) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(QString::fromLatin1(row.ranges)));
    }
    // Returns before the pages are counted, so the -1 of the table is never compared with the -1
    // that PdfPages gives for an unreadable file.
    if (row.pages < 0) {
        EXPECT_THROW(ReportPrinter::PrintLines(printer, lines), kx::ViewerError);
        return;
    }
    ReportPrinter::PrintLines(printer, lines);
    EXPECT_EQ(PdfPages(path), row.pages);
}

// The name becomes part of both the test name and the PDF's file name, so it must be unique and
// hold only letters, digits and underscores.
const TRangeCase RangeCases[] = {
    {"all", "", 3},
    {"second", "2", 1},
    {"first_two", "1-2", 2},
    {"first_and_last", "1,3", 2},
    {"beyond_the_report", "4-5", -1},
};

INSTANTIATE_TEST_SUITE_P(Table, ReportPageRange, ::testing::ValuesIn(RangeCases),
                         [](const ::testing::TestParamInfo<TRangeCase>& info) { return info.param.name; });

} // namespace
