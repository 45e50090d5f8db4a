// The settings report, line for line for a new record, and the lines that depend on the
// weighing mode, the decimal separator and each setpoint type.
#include "ByteArrayPrinter.h"
#include "ReportPrinter.h"
#include "SettingsReport.h"
#include "TestUtil.h"
#include "SettingsRecord.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace
{

using Lines = QList<QByteArray>;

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
    ASSERT_GE(report.size(), expected.size());
    EXPECT_EQ(report.mid(0, expected.size()), expected);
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
    dual.WeighMode = 1;
    Lines report = BuildSettingsReport(dual, Page, '.');
    EXPECT_EQ(report[6], "  Max1 = 4000, e1 = 1");
    EXPECT_EQ(report[7], "  Max2 = 6000, e2 = 2");

    TdataM90 comma;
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
        r.SetpointValues[0] = {12, 3, 500};
        const Lines report = BuildSettingsReport(r, Page, '.');
        EXPECT_EQ(report.mid(57), c.lines);
    }
}

TEST(SettingsReport, PageTextsOfARecord)
{
    TdataM90 r;
    r.DirectZero = -125;
    r.Buzzer = 1;
    r.EthDhcp = 0;
    const TReportPageTexts texts = PageTextsFor(r);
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
    for (int i = 0; i < 20; ++i) // long enough for a second page
        lines << "line " + QByteArray::number(i);
    ReportPrinter::WritePdf(dir + "/r.pdf", lines, "Settings");
    QFile pdf(dir + "/r.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 2);
    ReportPrinter::WriteText(dir + "/r.txt", lines.mid(0, 2));
    QFile txt(dir + "/r.txt");
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(txt.readAll(), "KX7300 SN: Version  ID: \r\nAddress = 0\r\n");
}

} // namespace
