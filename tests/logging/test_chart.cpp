// The chart without an indicator: tick steps, the sample store, the drawing adapter, the
// cursors and their readout, fitting, and the chart set-up dialog's rules.
#include "ChartSetup.h"
#include "ChartTraces.h"
#include "LogPage.h"
#include "ScriptedDialogs.h"
#include "StatisticsReadout.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include "CommandLink.h"

#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>
#include <qcustomplot.h>

TEST(Chart, NiceStepGivesOneTwoOrFiveTimesAPowerOfTen)
{
    // Each expected step is the largest 1, 2 or 5 times a power of ten that is not above a tenth
    // of the span: 7200 / 10 = 720 gives 500, and 0.3 / 10 = 0.03 gives 0.02. The axis so gets at
    // least ten steps.
    const std::pair<double, double> cases[] = {{100, 10},   {50, 5},     {20, 2},  {15, 1},  {10, 1},
                                               {0.3, 0.02}, {7200, 500}, {1, 0.1}, {3, 0.2}, {5, 0.5}};
    for (const auto& [span, step] : cases)
        EXPECT_NEAR(NiceStep(span), step, step * 1e-9) << span;
}

TEST(Chart, AxisValuesAreGroupedWithAtMostThreeDecimals)
{
    // Decimals are rounded to three and trailing zeros dropped. -0.0004 rounds to zero and must
    // lose its minus sign as well.
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1,234.5"}, {12.25, "12.25"}, {10, "10"}, {-0.0004, "0"}, {-1234567.8916, "-1,234,567.892"},
        {0.5, "0.5"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatAxisValue(value), QString::fromLatin1(text));
}

TEST(Chart, EqualTimeStampsSpreadBackToThePreviousStamp)
{
    TSampleStore store;
    for (const double t : {1.0, 2.0, 2.0, 2.0, 2.0})
        store.Add(t, 0, 0);
    // Four samples share the stamp 2.0 and the one before is at 1.0, so the gap of 1 is cut into
    // four steps of 0.25. The last sample of the group keeps its own stamp.
    store.SpreadEqualTimes();
    const double expected[] = {1.0, 1.25, 1.5, 1.75, 2.0};
    for (std::size_t i = 0; i < store.Count(); ++i)
        EXPECT_DOUBLE_EQ(store.Time(i), expected[i]);
    // All samples at one stamp: nothing earlier to spread towards.
    TSampleStore same;
    for (int i = 0; i < 3; ++i)
        same.Add(3.0, 0, 0);
    same.SpreadEqualTimes();
    EXPECT_EQ(same.Time(0), 3.0);
}

TEST(Chart, FittingBracketsTheDataAndAnEmptyChartKeepsASpan)
{
    TLogChart chart;
    // With no samples there is no range to take, yet both axes must keep a width above zero, or
    // values could not be mapped to pixels.
    chart.FitToData();
    EXPECT_GT(chart.TimeAxis.Span(), 0);
    EXPECT_GT(chart.WeightAxis.Span(), 0);
    chart.Store.Add(2, 10, 0);
    chart.Store.Add(40, 30, 0);
    chart.FitToData();
    // Fitting starts the time axis at 0 although the first sample is at 2. The weights 10 to 30
    // get a margin of a tenth of their range on each side: 20 / 10 = 2, hence 8 to 32.
    EXPECT_EQ(chart.TimeAxis.Min, 0);
    EXPECT_EQ(chart.TimeAxis.Max, 40);
    EXPECT_DOUBLE_EQ(chart.WeightAxis.Min, 8);
    EXPECT_DOUBLE_EQ(chart.WeightAxis.Max, 32);
    // Data wholly outside the view: a double click brings it all in.
    chart.SetAxisRange(caTime, 500, 600);
    chart.SetAxisRange(caWeight, -900, -800);
    chart.ZoomToAllData();
    // Unlike FitToData, this starts the time axis at the first sample and not at 0.
    EXPECT_EQ(chart.TimeAxis.Min, 2);
    EXPECT_EQ(chart.TimeAxis.Max, 40);
    EXPECT_DOUBLE_EQ(chart.WeightAxis.Max, 32);
    // A range whose end lies below its start is refused with an exception.
    EXPECT_THROW(chart.SetAxisRange(caTime, 5, 4), std::exception);
}

class ChartPage : public ::testing::Test
{
protected:
    // The tests click at pixel positions, so the window has to be exposed and laid out first, and
    // the redraw brings the plot's axes in line with the model.
    void SetUp() override
    {
        page = std::make_unique<TLogPage>(link);
        page->resize(900, 600);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->RedrawNow();
    }
    // Converts through the axes as they were last drawn, so it must be called anew after each zoom
    // or scroll. Rounding to whole pixels is why the tests compare cursor positions with a
    // tolerance.
    QPoint At(double time, double weight) const
    {
        return QPoint(qRound(page->Chart->xAxis->coordToPixel(time)),
                      qRound(page->Chart->yAxis->coordToPixel(weight)));
    }
    // Press and release fall on the same point, which makes this a click; the drag tests send a
    // move in between.
    void Click(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)
    {
        QTest::mousePress(page->Chart, button, mods, at);
        QTest::mouseRelease(page->Chart, button, mods, at);
        kxtest::spin(50); // a redraw the click may have queued
    }

    kxtest::ScriptedDialogs dialogs;
    TCommandLink link;
    std::unique_ptr<TLogPage> page;
};

TEST_F(ChartPage, ShiftClicksPlaceCursorsAndTheReadoutGivesValueAndDifference)
{
    page->Model().UnitsName = "kg";
    Click(Qt::RightButton, Qt::ShiftModifier, At(20, 3));
    EXPECT_TRUE(page->CursorB().Shown());
    EXPECT_EQ(page->LblCsrPos->text(), QString()); // no cursor A: no readout

    Click(Qt::LeftButton, Qt::ShiftModifier, At(10, 2.5));
    ASSERT_TRUE(page->CursorA().Shown());
    // Placing cursor A takes away a B set earlier, so a pair has to be made with A first and B
    // second.
    EXPECT_FALSE(page->CursorB().Shown());
    EXPECT_NEAR(page->CursorA().Time, 10, 0.2);
    EXPECT_NEAR(page->CursorA().Weight, 2.5, 0.1);
    // The cursor stands on a whole pixel, so the time may read a little under or over 10; the
    // pattern accepts 9.x, 10 and 10.x.
    EXPECT_TRUE(page->LblCsrPos->text().contains(
        QRegularExpression("^2\\.\\d* kg   at   (9\\.\\d*|10|10\\.\\d*) sec$")))
        << page->LblCsrPos->text().toStdString();

    Click(Qt::RightButton, Qt::ShiftModifier, At(13.5, 3.75));
    ASSERT_TRUE(page->CursorA().Shown());
    ASSERT_TRUE(page->CursorB().Shown());
    const double dw = std::abs(page->CursorB().Weight - page->CursorA().Weight);
    const double dt = std::abs(page->CursorB().Time - page->CursorA().Time);
    EXPECT_NEAR(dw, 1.25, 0.1);
    EXPECT_NEAR(dt, 3.5, 0.6) << page->Chart->axisRect()->width();
    // The expected text is built from the cursors' own positions, so pixel rounding cannot make it
    // differ.
    EXPECT_EQ(page->LblCsrPos->text(), FormatAxisValue(dw) + " kg   over   " + FormatAxisValue(dt) + " secs");

    Click(Qt::LeftButton, Qt::NoModifier, At(50, 0));
    EXPECT_FALSE(page->CursorA().Shown());
    EXPECT_FALSE(page->CursorB().Shown());
    EXPECT_EQ(page->LblCsrPos->text(), QString());

    // Outside the plot rectangle nothing is placed.
    Click(Qt::LeftButton, Qt::ShiftModifier, At(10, 2));
    // The corner of the widget lies outside the axes. The click there places no cursor and also
    // removes the one set just before.
    Click(Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    EXPECT_FALSE(page->CursorA().Shown());
    // A redraw removes the cursors; the readout stays.
    Click(Qt::LeftButton, Qt::ShiftModifier, At(10, 2));
    const QString readout = page->LblCsrPos->text();
    page->RedrawNow();
    EXPECT_FALSE(page->CursorA().Shown());
    EXPECT_EQ(page->LblCsrPos->text(), readout);
}

// The statistics beside the readout: of the view, of the span between both cursors while
// their readout stands, of the view again after a plain click; "No samples" in an empty range.
TEST_F(ChartPage, TheStatisticsAreOfTheCursorSpanOrElseOfTheView)
{
    TLogChart& chart = page->Model();
    chart.UnitsName = "kg";
    // Min, max and peak-to-peak are shown with these decimals, mean and deviation with one more:
    // 1.5 beside 1.50.
    chart.Store.WeightDecimals = 1;
    // One sample per second at whole seconds. Both ends of the view count, so 0 to 100 s holds 101
    // samples.
    for (int t = 0; t <= 200; ++t)
        chart.Store.Add(t, t <= 100 ? 1.5 : 3.5, 0); // 1.5 kg in view (0 to 100 s), then 3.5 kg
    const auto shown = [&] {
        page->LblStats->Flush();
        return page->LblStats->text().toStdString();
    };
    page->RedrawNow();
    EXPECT_EQ(shown(), "101 samples   mean 1.50   sd 0.00   min 1.5   max 1.5   p-p 0.0 kg");

    Click(Qt::LeftButton, Qt::ShiftModifier, At(10.5, 2));
    Click(Qt::RightButton, Qt::ShiftModifier, At(20.5, 2));
    // Samples lie on whole seconds, so the count runs from the first one at or after A to the last
    // one at or before B. With cursors at exactly 10.5 and 20.5 that is 11 to 20, or 20 - 11 + 1 =
    // 10. The real positions are used because clicks land on pixels.
    const auto between =
        static_cast<int>(std::floor(page->CursorB().Time) - std::ceil(page->CursorA().Time)) + 1;
    // std::stoi stops at the first non-digit, so it reads just the count that opens the text.
    EXPECT_EQ(std::stoi(shown()), between);
    page->RedrawNow(); // removes the cursors, not their readout nor the span
    EXPECT_EQ(std::stoi(shown()), between);

    Click(Qt::LeftButton, Qt::NoModifier, At(50, 0));
    EXPECT_EQ(std::stoi(shown()), 101);
    // The samples end at 200 s, so the view from 150 to 250 s holds 150 to 200, which is 51.
    chart.SetAxisRange(caTime, 150, 250);
    page->RedrawNow();
    EXPECT_EQ(shown(), "51 samples   mean 3.50   sd 0.00   min 3.5   max 3.5   p-p 0.0 kg");
    page->ClearChart1Click();
    EXPECT_EQ(shown(), "No samples");
}

TEST_F(ChartPage, DragZoomsUndoRestoresAndKeysZoomAndScroll)
{
    TLogChart& chart = page->Model();
    // A drag to the right and down zooms to the rectangle it spans, here 20 to 40 s. The new span
    // of 20 gives a tick step of 2.
    QTest::mousePress(page->Chart, Qt::LeftButton, {}, At(20, 5));
    QTest::mouseMove(page->Chart, At(40, -5));
    QTest::mouseRelease(page->Chart, Qt::LeftButton, {}, At(40, -5));
    EXPECT_TRUE(chart.Zoomed);
    EXPECT_NEAR(chart.TimeAxis.Min, 20, 0.3);
    EXPECT_NEAR(chart.TimeAxis.Max, 40, 0.3);
    EXPECT_NEAR(chart.TimeStep, 2, 1e-9); // the tick step follows the zoom

    // A drag to the left and up undoes the zoom whatever area it covers. The points are worked out
    // after the zoom, so they must lie within the 20 to 40 s now in view.
    QTest::mousePress(page->Chart, Qt::LeftButton, {}, At(35, 0));
    QTest::mouseMove(page->Chart, At(25, 2));
    QTest::mouseRelease(page->Chart, Qt::LeftButton, {}, At(25, 2));
    EXPECT_FALSE(chart.Zoomed);
    EXPECT_EQ(chart.TimeAxis.Min, 0);
    EXPECT_EQ(chart.TimeAxis.Max, 100);

    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(page->ChartKey(&right));
    // The arrow moves the view by a tenth of its span: 100 s gives 10.
    EXPECT_DOUBLE_EQ(chart.TimeAxis.Min, 10);
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    page->ChartKey(&shiftDown);
    EXPECT_DOUBLE_EQ(chart.WeightAxis.Min, -30);
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    page->ChartKey(&pageDown);
    EXPECT_DOUBLE_EQ(chart.TimeAxis.Span(), 200);
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    page->ChartKey(&pageUp);
    // Page Down doubled the span from 100 to 200; Page Up multiplies it by 0.8, giving 160. The
    // two are not each other's inverse.
    EXPECT_DOUBLE_EQ(chart.TimeAxis.Span(), 160);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // A key the chart has no use for is answered with false, so the caller can tell it was not
    // handled.
    EXPECT_FALSE(page->ChartKey(&other));
}

TEST_F(ChartPage, ManySamplesAreDrawnAsAMinAndMaxPerPixelColumn)
{
    TLogChart& chart = page->Model();
    chart.Channels[0].SetSignal(2);
    // A million samples over 100 s: weights alternate between 1 and -1, one in every thousand is a
    // spike of 50, and the state changes every 7 samples. Thinning the data by skipping samples
    // would lose the spikes.
    for (int i = 0; i < 1'000'000; ++i)
        chart.Store.Add(i * 1e-4, (i % 1000 == 500) ? 50.0 : (i % 2 ? 1.0 : -1.0), (i / 7) % 2);
    chart.SetAxisRange(caTime, 0, 100);
    chart.SetAxisRange(caWeight, -60, 60);
    page->RedrawNow();
    auto* weight = page->Chart->findChild<TWeightTrace*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(weight, nullptr);
    const QPolygonF line = weight->VisiblePolyline();
    const double width = page->Chart->axisRect()->width();
    // The bound depends on the width in pixels and not on the number of samples, which is what
    // keeps drawing fast: at most four points per column and a few to spare.
    EXPECT_LE(line.size(), 4 * width + 8);
    // Every spike stays visible: the highest point drawn is the 50.
    double top = 1e9;
    // Pixel rows count downwards, so the highest point drawn has the smallest y; the search starts
    // from a value far below the plot.
    for (const QPointF& p : line)
        top = std::min(top, p.y());
    EXPECT_NEAR(top, page->Chart->yAxis->coordToPixel(50), 0.5);

    const auto traces = page->Chart->findChildren<TChannelTrace*>();
    ASSERT_FALSE(traces.isEmpty());
    for (TChannelTrace* t : traces) {
        // Channels without a signal have hidden traces, which are left out of the check.
        if (t->visible()) {
            EXPECT_LE(t->VisibleSteps().size(), 3 * width + 8);
        }
    }
}

TEST(ChartSetup, FieldRulesCutReformatAndCheckTheirRanges)
{
    // The fraction is cut off, not rounded, and a text with nothing before the separator gives 0.
    EXPECT_EQ(TFrmChartSetup::WholePart("1500.7"), "1500");
    EXPECT_EQ(TFrmChartSetup::WholePart(",5"), "0");
    // Surplus decimals are cut (12.345 becomes 12.34) and lacking ones filled with zeros (7
    // becomes 7,000). Where the point is the separator, a comma ends the number, so "-1,5" becomes
    // "-1".
    EXPECT_EQ(TFrmChartSetup::ReformatWeight("12.345", 2, '.'), "12.34");
    EXPECT_EQ(TFrmChartSetup::ReformatWeight("7", 3, ','), "7,000");
    EXPECT_EQ(TFrmChartSetup::ReformatWeight("-1,5", 0, '.'), "-1");
    EXPECT_EQ(TFrmChartSetup::ToReal("100,00", ','), 100.0);
    EXPECT_EQ(TFrmChartSetup::ToReal("-2.5", '.'), -2.5);
    // The wrong separator gives no value at all, not the 2 in front of it; an empty text gives
    // none either.
    EXPECT_FALSE(TFrmChartSetup::ToReal("2.5", ','));
    EXPECT_FALSE(TFrmChartSetup::ToReal("", '.'));

    kxtest::ScriptedDialogs dialogs;
    TFrmChartSetup setup;
    TLogChart chart;
    chart.SetAxisRange(caWeight, -100, 100);
    setup.Fill(chart, 2, ',');
    EXPECT_EQ(setup.EdtMaxWgt->text(), "100,00");
    // Leaving a field only warns about its range. The text stays, and a weight is still brought
    // into its format, which is why 123456789 ends up as 123456789,00.
    setup.EdtTstart->setText("1500");
    setup.EdtXaxisExit(setup.EdtTstart);
    setup.EdtMaxWgt->setText("123456789");
    setup.EdtYaxisExit(setup.EdtMaxWgt);
    EXPECT_EQ(setup.EdtMaxWgt->text(), "123456789,00");
    EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error),
              (QStringList{"Out of Range: (0 to 1000)", "Out of Range: (-9999,99 to 9999,99)"}));
}

TEST(ChartSetup, OkChecksTheBoundsAndAppliesThemWithTheComment)
{
    kxtest::ScriptedDialogs dialogs;
    TFrmChartSetup setup;
    TLogChart chart;
    // Equal times are refused as well, so the start must lie truly below the end. Each case has
    // one fault and must raise exactly one warning.
    struct Case {
        const char *start, *end, *min, *max, *warning;
    } cases[] = {
        {"50", "50", "0,00", "1,00", "Start time MUST be less than End time!"},
        {"0", "10", "5,00", "1,00", "Min weight MUST be less than Max weight!"},
        {"0", "x", "0,00", "1,00", "Invalid Number"},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        setup.Fill(chart, 2, ',');
        setup.EdtTstart->setText(c.start);
        setup.EdtTend->setText(c.end);
        setup.Edtminwgt->setText(c.min);
        setup.EdtMaxWgt->setText(c.max);
        // Set beforehand so that the check after BtnOkClick shows the dialog was not accepted.
        setup.setResult(QDialog::Rejected);
        setup.BtnOkClick();
        EXPECT_EQ(dialogs.texts(), QStringList{c.warning});
        EXPECT_EQ(setup.result(), QDialog::Rejected);
    }
    setup.Fill(chart, 2, ',');
    // Both times are above the 1000 that the check on leaving a field names, yet OK accepts them
    // as numbers in the right order.
    setup.EdtTstart->setText("1500");
    setup.EdtTend->setText("2000");
    setup.EdtComment->setText("Batch 7");
    setup.BtnOkClick();
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    // Accepting the dialog and changing the chart are separate steps: the fields reach the chart
    // through this call.
    setup.Apply(chart);
    EXPECT_EQ(chart.TimeAxis.Min, 1500);
    EXPECT_EQ(chart.TimeAxis.Max, 2000);
    EXPECT_EQ(chart.Title, "Batch 7");
}

TEST_F(ChartPage, PrintsAndExportsTheChart)
{
    const QString dir = kxtest::tempDir();
    page->Model().Store.Add(1, 2, 0);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + "/print.pdf");
    page->PrintChartTo(printer);
    for (const char* name : {"/chart.png", "/chart.JPG", "/chart.jpeg", "/chart.pdf"})
        page->ExportChart(dir + name);
    // The size limit tells a drawn page or picture from an empty or barely started file.
    for (const char* name : {"/print.pdf", "/chart.png", "/chart.JPG", "/chart.jpeg", "/chart.pdf"})
        EXPECT_GT(QFileInfo(dir + name).size(), 1000) << name;
    // The format follows the extension typed.
    EXPECT_EQ(QImageReader(dir + "/chart.png").format(), "png");
    EXPECT_EQ(QImageReader(dir + "/chart.JPG").format(), "jpeg");
    EXPECT_EQ(QImageReader(dir + "/chart.jpeg").format(), "jpeg");

    // A name of another kind of file is refused and an existing file of that name kept.
    QFile csv(dir + "/samples.csv");
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Time (s),Weight (kg)\r\n");
    csv.close();
    // One name exists and one does not: the refusal must come before the file is opened for
    // writing, or samples.csv would be emptied and new.log created.
    for (const char* name : {"/samples.csv", "/new.log"})
        EXPECT_THROW(page->ExportChart(dir + name), kx::ViewerError) << name;
    // The header written above is 20 characters with CR and LF after it, so 22 bytes mean the file
    // is untouched.
    EXPECT_EQ(QFileInfo(dir + "/samples.csv").size(), 22);
    EXPECT_FALSE(QFileInfo::exists(dir + "/new.log"));
}

// The axes follow what is shown: a file of huge values leaves nothing of its scale behind in
// the next file opened, nor in a cleared chart.
TEST_F(ChartPage, OpeningAndClearingFitTheAxesToWhatIsShown)
{
    const QString dir = kxtest::tempDir();
    // Writes a small log file: a title line, a line of settings, then the samples as time, weight
    // and state. Returns its full path.
    const auto write = [&](const char* name, const QByteArray& samples) {
        QFile file(dir + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Test\r\n1,0,0,0,0,0,0,0,\r\n" + samples);
        return dir + name;
    };
    const QString huge = write("/huge.log", "1.00,10000000000000000000,1\r\n2.00,0.00,0\r\n");
    const QString small = write("/small.log", "1.00,10.00,1\r\n4.00,20.00,0\r\n");
    TLogChart& chart = page->Model();

    page->OpenLogFile(huge);
    // Confirms that the huge scale was really in force; without this the checks after the next
    // file would prove nothing.
    EXPECT_GT(chart.WeightAxis.Max, 1e19);
    page->OpenLogFile(small);
    EXPECT_EQ(chart.TimeAxis.Min, 0);
    EXPECT_EQ(chart.TimeAxis.Max, 4);
    EXPECT_LT(chart.WeightAxis.Max, 100);
    EXPECT_GT(chart.WeightAxis.Min, -100);
    // The trace unit must follow the weight axis too, at about a thirtieth of its span. One left
    // over from the huge file would be far outside the tolerance.
    EXPECT_NEAR(chart.TraceUnit, chart.WeightAxis.Span() / 30, chart.WeightAxis.Span() / 10);

    // Opened again so that clearing, too, starts from the huge scale.
    page->OpenLogFile(huge);
    page->ClearChart1Click();
    EXPECT_TRUE(chart.Store.Empty());
    EXPECT_EQ(chart.WeightAxis.Max, 4000) << "the range of the indicator, as a new log starts";
    EXPECT_EQ(chart.TimeAxis.Min, 0);
}
