/*
 * Runs the logging page: it draws the chart model FChart, starts and stops the sampler that fills
 * it, and keeps the recording, the event list and the file, export and print commands in step with
 * it. Link replies go to the sampler; changes come back from the model through callbacks, and a
 * single-shot timer gathers them into one redraw. The model holds the view: code that moves it
 * sets the model's axis ranges and then calls RedrawNow, which copies them to the plot. Buttons
 * and keys act through Guard, which shows exceptions in a box.
 */
#include "LogPage.h"

#include "ChartSetup.h"
#include "ChartTraces.h"
#include "CommandLink.h"
#include "DialogService.h"
#include "LogDialog.h"
#include "LogEventList.h"
#include "LogEventMarkers.h"
#include "LogFile.h"
#include "LogTriggerDialog.h"
#include "PrintJob.h"
#include "Recording.h"
#include "SettingsRecord.h"
#include "StatisticsReadout.h"
#include "ViewerError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRubberBand>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <qcustomplot.h>

namespace
{

constexpr int DragThreshold = 4; // pixels a press must move to count as a drag
constexpr int ScreenDpi = 96;    // PDF pages are laid out at it, as printers are

const QColor Silver(192, 192, 192);
const std::array<QColor, 8> ChannelColours{QColor(0, 128, 0),     QColor(0, 0, 255),   QColor(128, 0, 0),
                                           QColor(128, 0, 128),   QColor(200, 160, 0), QColor(50, 205, 50),
                                           QColor(128, 128, 128), QColor(128, 128, 0)};

// Qt keeps override cursors on a stack, so each one set needs its restore; the destructor gives it
// on every way out of the scope, an exception included.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Labels the axis with the same format as the cursor readout, so that both show a value alike.
class TValueTicker : public QCPAxisTicker
{
protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return FormatAxisValue(tick); }
};

// Built on the fixed ticker, because ApplyModel takes the step between ticks from the model.
class TTimeTicker : public QCPAxisTickerFixed
{
protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return FormatAxisValue(tick); }
};

// Adds the suffix only where the name has none: "run" becomes "run.log", while "run.txt" stays as
// it is.
QString WithSuffix(const QString& path, const char* suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + QLatin1String(suffix) : path;
}

} // namespace

// The two cursor crosshairs, drawn over the chart; a redraw of the chart removes them.
class TCursorOverlay : public QWidget
{
public:
    TCursorOverlay(QCustomPlot* chart, const TLogPage& page) : QWidget(chart), FChart(chart), FPage(page)
    {
        // Mouse events pass through to the chart below, which handles zooming, panning and the
        // placing of the cursors.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect plot = FChart->axisRect()->rect();
        QPainter p(this);
        p.setPen(QPen(ChannelColours[4], 1));
        // The positions are read from the page at paint time, so after moving a cursor the page
        // has only to call update on the overlay.
        for (const TLogPage::TCursor* c : {&FPage.CursorA(), &FPage.CursorB()}) {
            if (!c->Shown())
                continue;
            p.drawLine(c->Position.x(), plot.top(), c->Position.x(), plot.bottom());
            p.drawLine(plot.left(), c->Position.y(), plot.right(), c->Position.y());
        }
    }

private:
    QCustomPlot* FChart;
    const TLogPage& FPage;
};

// Rounds to three decimals, drops trailing zeros and groups the thousands: -1234.5 is written as
// 1234.500, cut to 1234.5, grouped to 1,234.5 and given back its minus sign.
QString FormatAxisValue(double value)
{
    QString text = QString::number(std::abs(value), 'f', 3);
    // Three decimals always bring a point, and the cutting of zeros ends there: 100.000 becomes
    // "100." and then 100, not 1.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Commas go in from the right, so the places further left stay valid: in 1234567 they go in at
    // 4 and then at 1. The test i > 0 keeps 123 from getting a leading comma.
    for (qsizetype i = (point < 0 ? text.size() : point) - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(','));
    // A small negative value such as -0.0004 has been rounded to 0 and is shown without a sign.
    return value < 0 && text != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

TLogPage::TLogPage(TCommandLink& link, QWidget* parent)
    : QWidget(parent), FLink(link), FSampler(link, FChart), FLogDialog(new TFrmLogDialog(this)),
      FChartSetup(new TFrmChartSetup(this)), FRedrawTimer(new QTimer(this)), FSyncTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("LogPage"));
    BuildChart();
    BtnStart = new QPushButton(QStringLiteral("Start"), this);
    BtnStart->setObjectName(QStringLiteral("BtnStart"));
    BtnStop = new QPushButton(QStringLiteral("Stop"), this);
    BtnStop->setObjectName(QStringLiteral("BtnStop"));
    LblCsrPos = new QLabel(this);
    LblCsrPos->setObjectName(QStringLiteral("LblCsrPos"));
    LblStats = new TStatisticsReadout(FChart, this);
    // Asks the page's own callback at each use, so DecimalSeparator may be set after the page is
    // made; until then a point is used.
    LblStats->DecimalSeparator = [this] { return DecimalSeparator ? DecimalSeparator() : '.'; };
    auto* panel = new QHBoxLayout;
    panel->addWidget(BtnStart);
    panel->addWidget(BtnStop);
    panel->addSpacing(20);
    panel->addWidget(LblCsrPos, 1);
    panel->addWidget(LblStats);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Chart, 1);
    layout->addLayout(panel);
    // Needs the chart already in the layout and Start already in the panel, as it puts a splitter
    // in the place of the one and a button before the other.
    BuildTriggersAndEvents(layout, panel);

    connect(BtnStart, &QPushButton::clicked, this, [this] { Guard([this] { BtnStartClick(); }); });
    connect(BtnStop, &QPushButton::clicked, this, [this] { Guard([this] { BtnStopClick(); }); });
    FRedrawTimer->setSingleShot(true);
    FRedrawTimer->setInterval(RedrawIntervalMs);
    connect(FRedrawTimer, &QTimer::timeout, this, &TLogPage::RedrawNow);
    // Twice a second, so that whatever ends the program loses at most the last second.
    FSyncTimer->setInterval(500);
    connect(FSyncTimer, &QTimer::timeout, this, &TLogPage::SyncRecording);

    FSampler.Choices = [this] { return FLogDialog->Choices(); };
    FSampler.Settings = [this]() -> const TdataM90& {
        // Static because the callback returns a reference, which has to stay valid after the call.
        // These defaults serve while the page has no Settings callback.
        static const TdataM90 defaults;
        return Settings ? Settings() : defaults;
    };
    FSampler.OnLogModeChanged = [this] { UpdateLogButtons(); };
    // Override cursors are a stack, so each call with true needs one with false, or the wait
    // cursor stays.
    FSampler.SetBusy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    FChart.OnChanged = [this] { ScheduleRedraw(); };
    FChart.OnSampleAdded = [this](double t) { SampleAdded(t); };
    // Ends with the page, whether the page or the link goes first.
    connect(&FLink, &TCommandLink::ModeReply, this, [this](TLinkMode mode, const QByteArray& reply) {
        if (mode == lmLog)
            FSampler.HandleLogSample(reply);
    });
    UpdateLogButtons();
    RedrawNow();
}

TLogPage::~TLogPage()
{
    // The callbacks lead back to the page's timers and widgets, so they are cut before anything is
    // taken down.
    FChart.OnChanged = nullptr;
    FChart.OnSampleAdded = nullptr;
    delete LstEvents; // reads the chart's events, which go before the page's children
    // The recording stays for the next start, whole up to the last sample.
    if (FRecorder && FRecorder->Active())
        FRecorder->Sync(FChart, nullptr);
}

// Creates the recorder; until this is called SyncRecording, BeginRecording and RecordWhileLogging
// return at once and RecoverRecording throws. SpillFolder is static, so the folder holds for every
// sample store and not just for this page's chart.
void TLogPage::SetRecordingFolder(const QString& folder)
{
    FRecorder = std::make_unique<TRecorder>(folder);
    TSampleStore::SpillFolder = folder;
}

void TLogPage::SyncRecording()
{
    if (!FRecorder || !FRecorder->Active())
        return;
    QString why;
    // The timer goes on after a failure, so the next tick tries again; only the message is held
    // back after the first time.
    if (!FRecorder->Sync(FChart, &why))
        TellNotRecorded(why);
}

// Told once a recording, from a queued call: the tick or the click goes on while the box is
// open.
void TLogPage::TellNotRecorded(const QString& why)
{
    if (FSyncFailureShown)
        return;
    FSyncFailureShown = true;
    // The text is captured by value, since the caller's string is gone by the time the queued call
    // runs.
    QMetaObject::invokeMethod(
        this,
        [why] {
            kx::dialogs().showWarning(QStringLiteral("The log is not being recorded to disk: %1").arg(why));
        },
        Qt::QueuedConnection);
}

void TLogPage::BeginRecording()
{
    if (!FRecorder)
        return;
    QString why;
    // Lets the new recording report a failure of its own, even if the one before it already did.
    FSyncFailureShown = false;
    if (FRecorder->Begin(FChart, &why)) {
        FSyncTimer->start();
        return;
    }
    // The timer may still be running for an earlier recording; with none begun it has nothing to
    // write.
    FSyncTimer->stop();
    TellNotRecorded(why);
}

// For use after the chart's contents were cleared or replaced. If logging goes on, a new recording
// is begun for the chart as it now is; if not, the old recording is ended, as it no longer matches
// the chart.
void TLogPage::RecordWhileLogging()
{
    if (!FRecorder)
        return;
    if (FSampler.LogMode() != lgStopped) {
        BeginRecording();
    } else {
        FRecorder->End(FChart);
        FSyncTimer->stop();
    }
}

Recording::TLoaded TLogPage::RecoverRecording(const QString& path)
{
    if (!FRecorder)
        throw kx::ViewerError(QStringLiteral("No folder for recordings"));
    Recording::TLoaded loaded;
    try {
        loaded = FRecorder->Recover(path, FChart);
    } catch (...) {
        // A recovery that fails part way may already have changed the chart, so it is redrawn
        // before the exception goes on to the caller.
        RedrawNow();
        throw;
    }
    // If the recorder is active after the recovery, what is added from now on has to reach the
    // disk as well.
    if (FRecorder->Active())
        FSyncTimer->start();
    // Turning to the page again re-applies the dialog's signals: they are the recording's now.
    for (const TLoggingInfo& c : FChart.Channels)
        FLogDialog->CBxDig[static_cast<std::size_t>(c.Channel())]->setCurrentIndex(c.Signal());
    FSampler.PrepareChart(false);
    FitChartToData();
    return loaded;
}

// Runs an action and shows what it throws in a box, since an exception must not pass from a slot
// into Qt's event loop. ViewerError is caught first for its QString message; other standard
// exceptions have their text read as local 8-bit. Anything not derived from either still gets
// through.
void TLogPage::Guard(const std::function<void()>& action)
{
    try {
        action();
    } catch (const kx::ViewerError& e) {
        kx::dialogs().showException(e.message());
    } catch (const std::exception& e) {
        kx::dialogs().showException(QString::fromLocal8Bit(e.what()));
    }
}

void TLogPage::BuildChart()
{
    Chart = new QCustomPlot(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setToolTip(QStringLiteral("Click-drag and shift-click-drag to zoom. Double click to zoom out."));
    Chart->setBackground(Silver);
    Chart->axisRect()->setBackground(Qt::white);
    Chart->setFocusPolicy(Qt::StrongFocus);

    FTitle = new QCPTextElement(Chart, QString(), QFont(font().family(), 11, QFont::Bold));
    // The new row 0 moves the plot down to row 1; the legend goes into row 2 further below.
    Chart->plotLayout()->insertRow(0);
    Chart->plotLayout()->addElement(0, 0, FTitle);

    QCPAxis* time = Chart->xAxis;
    time->setLabel(QStringLiteral("Time (secs)"));
    auto timeTicker = QSharedPointer<TTimeTicker>::create();
    // A step may only be widened to whole multiples of the one set: with a step of 5 the labels
    // can go to 10 but stay on multiples of 5.
    timeTicker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    time->setTicker(timeTicker);
    time->setSubTicks(false);
    time->setTickLengthIn(0);
    time->setTickLengthOut(4);
    time->grid()->setPen(QPen(Silver, 1, Qt::DotLine));
    QCPAxis* weight = Chart->yAxis;
    weight->setTicker(QSharedPointer<TValueTicker>::create());
    weight->grid()->setPen(QPen(Silver, 1));
    weight->setSubTicks(false);
    weight->setTickLengthIn(0);
    weight->setTickLengthOut(4);

    Series1 = new TWeightTrace(FChart, time, weight);
    Series1->setName(QStringLiteral("Weight"));
    Series1->setPen(QPen(Qt::red, 1));
    // Series, channel and colour share the index i, and UpdateLegend relies on it. The plot owns
    // the series through the axes they are given, so the page does not delete them.
    for (std::size_t i = 0; i < FChannelSeries.size(); ++i) {
        FChannelSeries[i] = new TChannelTrace(FChart, FChart.Channels[i], time, weight);
        FChannelSeries[i]->ShareViewWith(*Series1);
        FChannelSeries[i]->setPen(QPen(ChannelColours[i], 1));
    }
    Chart->legend->setVisible(true);
    Chart->legend->setBrush(Silver);
    Chart->legend->setBorderPen(Qt::NoPen);
    auto* legendRow = new QCPLayoutGrid;
    Chart->plotLayout()->addElement(2, 0, legendRow);
    legendRow->setMargins(QMargins(5, 0, 5, 5));
    // A legend alone would cap the column at its own width, and the plot with it; empty
    // elements on both sides stretch and keep it centred.
    legendRow->addElement(0, 0, new QCPLayoutElement(Chart));
    // Adding the legend here also takes it out of the layout inside the plot, where QCustomPlot
    // puts it by default.
    legendRow->addElement(0, 1, Chart->legend);
    legendRow->addElement(0, 2, new QCPLayoutElement(Chart));
    Chart->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // A stretch close to zero leaves nearly all the spare height to the plot.
    Chart->plotLayout()->setRowStretchFactor(2, 0.001);
    // QCustomPlot enters each new plottable in the legend by itself; the legend is emptied here
    // and UpdateLegend then puts in what the model asks for.
    Chart->legend->clearItems();

    FOverlay = new TCursorOverlay(Chart, *this);
    FRubberBand = new QRubberBand(QRubberBand::Rectangle, Chart);
    connect(Chart, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) { ChartMouseDown(e); });
    connect(Chart, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { ChartMouseMove(e); });
    connect(Chart, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) { ChartMouseUp(e); });
    connect(Chart, &QCustomPlot::mouseDoubleClick, this,
            [this](QMouseEvent*) { Guard([this] { ChartDblClick(); }); });
    // Replots that QCustomPlot makes by itself, as after a resize, come through here too, so the
    // overlay keeps the size of the chart.
    connect(Chart, &QCustomPlot::afterReplot, this, &TLogPage::ChartAfterDraw);
}

// Copies the model's title, ranges, tick step and legend to the plot but does not replot, so it
// serves RenderChart for paper and PDF as well as RedrawNow for the screen.
void TLogPage::ApplyModel()
{
    FTitle->setText(QString::fromLatin1(FChart.Title));
    Chart->xAxis->setRange(FChart.TimeAxis.Min, FChart.TimeAxis.Max);
    Chart->yAxis->setRange(FChart.WeightAxis.Min, FChart.WeightAxis.Max);
    Chart->yAxis->setLabel(QString::fromLatin1(FChart.WeightTitle()));
    if (auto ticker = Chart->xAxis->ticker().dynamicCast<QCPAxisTickerFixed>()) {
        // QCustomPlot refuses a tick step that is not above 0, so 1 second is used when the model
        // has none.
        ticker->setTickStep(FChart.TimeStep > 0 ? FChart.TimeStep : 1);
        // The step is widened only where labels would come closer than about 50 pixels.
        ticker->setTickCount(qMax(2, Chart->axisRect()->width() / 50));
    }
    UpdateLegend();
}

void TLogPage::UpdateLegend()
{
    // Entries are taken out and added again in a fixed order, weight first. Otherwise a series
    // switched back on would land at the end of the legend.
    Series1->removeFromLegend();
    if (FChart.WeightInLegend)
        Series1->addToLegend();
    for (std::size_t i = 0; i < FChannelSeries.size(); ++i) {
        const TLoggingInfo& c = FChart.Channels[i];
        TChannelTrace* s = FChannelSeries[i];
        s->setName(QString::fromLatin1(c.Title()));
        s->setVisible(c.Signal() != 0);
        s->removeFromLegend();
        if (c.InLegend())
            s->addToLegend();
    }
}

void TLogPage::ScheduleRedraw()
{
    // A running timer is left alone: restarting it at each sample would put the redraw off for as
    // long as samples come quickly. Any number of changes within one interval costs a single
    // redraw.
    if (!FRedrawTimer->isActive())
        FRedrawTimer->start();
}

// A sample outside the view changes nothing drawn, and leaves the cursors in place.
void TLogPage::SampleAdded(double time)
{
    if (time >= FChart.TimeAxis.Min && time <= FChart.TimeAxis.Max)
        ScheduleRedraw();
}

void TLogPage::RedrawNow()
{
    // This redraw covers whatever the timer was waiting to show.
    FRedrawTimer->stop();
    ApplyModel();
    // Comes before the replot, so that a selection belonging to a list since replaced is dropped
    // before the markers are drawn.
    ShowEvents();
    Chart->replot();
    ++FRedraws;
    LblStats->Update();
}

void TLogPage::ChartAfterDraw()
{
    // A cursor is drawn at a fixed pixel, which may stand for another time and weight once the
    // axes have moved, so every replot hides both; (-1, -1) marks a hidden cursor.
    FCursorA.Position = FCursorB.Position = QPoint(-1, -1);
    FOverlay->setGeometry(Chart->rect());
    FOverlay->update();
}

void TLogPage::UpdateLogButtons()
{
    const bool connected = FLink.Connected();
    BtnStart->setEnabled(FSampler.LogMode() == lgStopped && connected);
    BtnStop->setEnabled(FSampler.LogMode() != lgStopped && connected);
    // Triggers can be set up without a connection, but not while a log is running.
    if (BtnTrigger)
        BtnTrigger->setEnabled(FSampler.LogMode() == lgStopped);
}

// A line lost while logging ends the log; the samples stay on the chart. The box is shown
// from a queued call, after the window has taken in the disconnect.
void TLogPage::ConnectedChanged(bool connected)
{
    // Read before Disconnected ends the log, as the mode could not tell afterwards whether one was
    // running.
    const bool logging = FSampler.LogMode() != lgStopped;
    if (!connected)
        FSampler.Disconnected();
    UpdateLogButtons();
    if (!connected && logging) {
        RedrawNow();
        QMetaObject::invokeMethod(
            this, [] { kx::dialogs().showMessage(kx::ConnectionLostText()); }, Qt::QueuedConnection);
    }
}

void TLogPage::StopBeforeDisconnect()
{
    // Goes the same way as the button, so that the last samples reach the recording too.
    if (FSampler.LogMode() != lgStopped)
        BtnStopClick();
}

void TLogPage::BtnStartClick()
{
    if (!FLink.Connected()) {
        kx::dialogs().showMessage(QStringLiteral("Instrument Not Connected"));
        return;
    }
    // A failed output format has been shown by the link's box; logging does not start then.
    if (FLogDialog->exec() == QDialog::Accepted) {
        // Start clears the chart: the recording before it has nothing left to keep.
        if (FSampler.Start())
            BeginRecording();
        else
            RecordWhileLogging();
        RedrawNow();
        for (const QString& warning : FSampler.StartWarnings())
            kx::dialogs().showWarning(warning);
    }
    UpdateLogButtons();
    Chart->setFocus();
}

void TLogPage::BtnStopClick()
{
    FSampler.Stop();
    // The recording is brought up to date but not ended: it is kept until the log is saved or the
    // chart is cleared, replaced or started afresh.
    SyncRecording();
    UpdateLogButtons();
    Chart->setFocus();
}

bool TLogPage::InPlot(const QPoint& p) const
{
    return Chart->axisRect()->rect().contains(p);
}

QString TLogPage::UnitsName() const
{
    return QString::fromLatin1(FChart.UnitsName);
}

// Keeps only the view from before the first zoom or pan. After zooming from 0-100 to 20-40 and
// then to 25-30, one undo goes straight back to 0-100.
void TLogPage::RememberUnzoomed()
{
    if (!FUnzoomed)
        FUnzoomed = std::make_pair(FChart.TimeAxis, FChart.WeightAxis);
}

void TLogPage::ChartMouseDown(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    FPressPos = pos;
    if (event->button() == Qt::RightButton) {
        FChart.ChartPanned = true;
        RememberUnzoomed();
        FPanning = true;
        // The ranges at the press are kept, and each mouse move shifts these rather than the
        // present ones, so that neither rounding nor earlier moves add up.
        FPanTime = FChart.TimeAxis;
        FPanWeight = FChart.WeightAxis;
    } else if (event->button() == Qt::LeftButton) {
        FZooming = true;
    }
    // A press hides both cursors, except that Shift with the right button keeps A, because it sets
    // B and the readout then measures between the two.
    if (FCursorA.Shown() && !(shift && (event->buttons() & Qt::RightButton)))
        FCursorA.Position = QPoint(-1, -1);
    if (FCursorB.Shown())
        FCursorB.Position = QPoint(-1, -1);
    if (shift && InPlot(pos)) {
        // Time and weight are stored with the pixel, so the readout needs no conversion later.
        const TCursor c{pos, Chart->xAxis->pixelToCoord(pos.x()), Chart->yAxis->pixelToCoord(pos.y())};
        if (event->buttons() & Qt::LeftButton)
            FCursorA = c;
        else if (event->buttons() & Qt::RightButton)
            FCursorB = c;
    }
    ShowReadout();
    FOverlay->setGeometry(Chart->rect());
    FOverlay->update();
}

// Hands the statistics the span between the cursors, or none unless both are shown, and writes the
// cursor line: a point for one cursor, distances for two. The span is passed as A then B without
// sorting, while the distances are made positive, so it does not matter which cursor lies further
// right.
void TLogPage::ShowReadout()
{
    LblStats->SetCursorSpan(FCursorA.Shown() && FCursorB.Shown()
                                ? std::optional(std::make_pair(FCursorA.Time, FCursorB.Time))
                                : std::nullopt);
    if (!FCursorA.Shown()) {
        LblCsrPos->clear();
    } else if (!FCursorB.Shown()) {
        LblCsrPos->setText(FormatAxisValue(FCursorA.Weight) + QLatin1Char(' ') + UnitsName() +
                           QStringLiteral("   at   ") + FormatAxisValue(FCursorA.Time) +
                           QStringLiteral(" sec"));
    } else {
        LblCsrPos->setText(FormatAxisValue(std::abs(FCursorB.Weight - FCursorA.Weight)) + QLatin1Char(' ') +
                           UnitsName() + QStringLiteral("   over   ") +
                           FormatAxisValue(std::abs(FCursorB.Time - FCursorA.Time)) +
                           QStringLiteral(" secs"));
    }
}

void TLogPage::ChartMouseMove(QMouseEvent* event)
{
    const QPoint delta = event->pos() - FPressPos;
    if (FPanning && (event->buttons() & Qt::RightButton)) {
        const QCPAxis* x = Chart->xAxis;
        const QCPAxis* y = Chart->yAxis;
        // Turns the drag into axis units: 50 pixels to the right on an axis of 500 pixels and 100
        // seconds gives -10, so the view goes 10 seconds back and the curve follows the mouse.
        // Only a difference is used, so it does not matter that the axis has moved since the
        // press.
        const double dt = (x->pixelToCoord(0) - x->pixelToCoord(delta.x()));
        const double dw = (y->pixelToCoord(0) - y->pixelToCoord(delta.y()));
        Guard([&] {
            FChart.SetAxisRange(caTime, FPanTime.Min + dt, FPanTime.Max + dt);
            FChart.SetAxisRange(caWeight, FPanWeight.Min + dw, FPanWeight.Max + dw);
        });
        RedrawNow();
    } else if (FZooming && (event->buttons() & Qt::LeftButton) && delta.manhattanLength() > DragThreshold) {
        // normalized gives a proper rectangle for a drag in any direction, including back to the
        // upper left.
        FRubberBand->setGeometry(QRect(FPressPos, event->pos()).normalized());
        FRubberBand->show();
    }
}

// Dragged to the lower right: zoom to the rectangle; dragged back to the left: undo the zoom.
void TLogPage::ChartMouseUp(QMouseEvent* event)
{
    FPanning = false;
    if (!FZooming || event->button() != Qt::LeftButton)
        return;
    FZooming = false;
    FRubberBand->hide();
    const QPoint end = event->pos();
    const QPoint delta = end - FPressPos;
    // The length is the sum of the moves across and down: 2 and 2 pixels still count as a click, 3
    // and 2 as a drag.
    if (delta.manhattanLength() <= DragThreshold)
        return;
    Guard([&] {
        // Either direction is enough: a drag of 80 pixels to the right and 1 up also undoes the
        // zoom.
        if (delta.x() < 0 || delta.y() < 0) {
            ChartUndoZoom();
            return;
        }
        const QCPAxis* x = Chart->xAxis;
        const QCPAxis* y = Chart->yAxis;
        // Has to come before the ranges are set, since it copies those in the model.
        RememberUnzoomed();
        FChart.Zoomed = true;
        FChart.SetAxisRange(caTime, x->pixelToCoord(FPressPos.x()), x->pixelToCoord(end.x()));
        // Pixels count downwards and weights upwards, so the end of the drag, which is lower on
        // the screen, gives the minimum and the press the maximum.
        FChart.SetAxisRange(caWeight, y->pixelToCoord(end.y()), y->pixelToCoord(FPressPos.y()));
        ChartZoom();
    });
}

void TLogPage::ChartZoom()
{
    FSampler.PrepareChart(false);
    RedrawNow();
}

void TLogPage::ChartUndoZoom()
{
    if (FUnzoomed) {
        FChart.SetAxisRange(caTime, FUnzoomed->first.Min, FUnzoomed->first.Max);
        FChart.SetAxisRange(caWeight, FUnzoomed->second.Min, FUnzoomed->second.Max);
        // Emptied so that the next zoom or pan stores the view it starts from.
        FUnzoomed.reset();
    }
    FChart.Zoomed = false;
    FChart.ChartPanned = false;
    FSampler.PrepareChart(false);
    RedrawNow();
}

void TLogPage::ChartDblClick()
{
    FChart.ZoomToAllData();
    RedrawNow();
}

void TLogPage::FitChartToData()
{
    FChart.FitToData();
    RedrawNow();
}

void TLogPage::ClearChart1Click()
{
    FSampler.ClearChart();
    RecordWhileLogging();
    RedrawNow();
}

// Scales both axes about their middle. At 125 per cent a range of 0 to 100 has the middle 50 and
// the half span 50 * 100 / 125 = 40, and becomes 10 to 90; at 50 per cent it becomes -50 to 150.
// The percentage divides, so it must not be 0.
void TLogPage::ZoomPercent(double percent)
{
    RememberUnzoomed();
    FChart.Zoomed = true;
    for (const TChartAxis axis : {caTime, caWeight}) {
        const TAxisRange r = FChart.Axis(axis);
        const double middle = (r.Min + r.Max) / 2, half = r.Span() / 2 * 100 / percent;
        FChart.SetAxisRange(axis, middle - half, middle + half);
    }
    ChartZoom();
}

// parts is a share of the present span, negative for left or down: 0.1 moves a view of 0 to 50 on
// to 5 to 55.
void TLogPage::ScrollAxis(TChartAxis axis, double parts)
{
    const TAxisRange r = FChart.Axis(axis);
    const double by = r.Span() * parts;
    FChart.SetAxisRange(axis, r.Min + by, r.Max + by);
    RedrawNow();
}

// Returns whether the key was one of the chart's. It is true even when the action throws, since
// Guard has then shown the error and the key is dealt with.
bool TLogPage::ChartKey(QKeyEvent* event)
{
    // The arrow keys move by a tenth of the view, and with Shift by a whole view.
    const double part = event->modifiers() & Qt::ShiftModifier ? 1.0 : 0.1;
    bool handled = true;
    Guard([&] {
        switch (event->key()) {
        case Qt::Key_PageUp:
            ZoomPercent(125);
            break;
        case Qt::Key_PageDown:
            ZoomPercent(50);
            break;
        case Qt::Key_Home:
            FitChartToData();
            break;
        case Qt::Key_Left:
            ScrollAxis(caTime, -part);
            break;
        case Qt::Key_Right:
            ScrollAxis(caTime, part);
            break;
        case Qt::Key_Up:
            ScrollAxis(caWeight, part);
            break;
        case Qt::Key_Down:
            ScrollAxis(caWeight, -part);
            break;
        default:
            handled = false;
        }
    });
    Chart->setFocus();
    return handled;
}

void TLogPage::ChartSetupClick()
{
    const int places = Settings ? Settings().DecimalPoint : 2;
    // The dialog is filled from the model at each opening and applied only when accepted, so
    // cancelling leaves the chart as it was.
    FChartSetup->Fill(FChart, places, DecimalSeparator ? DecimalSeparator() : '.');
    if (FChartSetup->exec() != QDialog::Accepted)
        return;
    FChartSetup->Apply(FChart);
    RedrawNow();
}

void TLogPage::Save1Click()
{
    const QString path =
        kx::dialogs().getSaveFileName(QStringLiteral("Save Indicator Log File"), QString(),
                                      QStringLiteral("Indicator Log (*.log);;All Files (*.*)"));
    if (!path.isEmpty())
        SaveLogFile(WithSuffix(path, "log"));
}

// A saved log needs its recording no longer, unless logging goes on adding to it.
void TLogPage::SaveLogFile(const QString& path)
{
    // If this throws, the lines below are not reached and the recording is kept.
    LogFile::SaveLogFile(path, FChart);
    if (FRecorder && FSampler.LogMode() == lgStopped) {
        FRecorder->End(FChart);
        FSyncTimer->stop();
    }
    LogEvents::SaveBeside(path, FChart.Events);
}

void TLogPage::Open1Click()
{
    const QString path =
        kx::dialogs().getOpenFileName(QStringLiteral("Open Indicator Log File"), QString(),
                                      QStringLiteral("Indicator Log (*.log);;All Files (*.*)"));
    if (!path.isEmpty())
        OpenLogFile(path);
}

void TLogPage::OpenLogFile(const QString& path)
{
    try {
        LogFile::OpenLogFile(path, FChart);
        LogEvents::OpenBeside(path, FChart.Events);
    } catch (...) {
        RedrawNow();
        throw;
    }
    // Reached only after a successful open: the recording so far belonged to the contents just
    // replaced. A failed open leaves it running.
    RecordWhileLogging();
    FSampler.PrepareChart(false);
    FitChartToData();
}

void TLogPage::ExportCsvClick()
{
    const QString path = kx::dialogs().getSaveFileName(QStringLiteral("Export CSV"), QString(),
                                                       QStringLiteral("CSV File (*.csv);;All Files (*.*)"));
    if (!path.isEmpty())
        LogFile::SaveCsvFile(WithSuffix(path, "csv"), FChart);
}

void TLogPage::ExportChartClick()
{
    const QString path = kx::dialogs().getSaveFileName(
        QStringLiteral("Export Chart"), QString(),
        QStringLiteral("PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;PDF Document (*.pdf)"));
    if (!path.isEmpty())
        ExportChart(WithSuffix(path, "png"));
}

void TLogPage::ExportChart(const QString& path)
{
    // Lower case, so that CHART.PNG is taken for a png as well.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = suffix == QLatin1String("png")                                      ? "PNG"
                         : suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? "JPG"
                         : suffix == QLatin1String("pdf")                                    ? "PDF"
                                                                                             : nullptr;
    // A name of another kind of file (the last folder held logs or exports) is not overwritten
    // with a picture.
    if (!format)
        throw kx::ViewerError(
            QStringLiteral("Cannot export the chart to %1: a chart is saved as a .png, .jpg or .pdf file")
                .arg(path));
    // The picture is made in memory and handed to SaveFile only when complete, so a failure while
    // drawing or encoding it does not touch a file already there.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "PDF") == 0) {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(ScreenDpi);
        pdf.setTitle(QString::fromLatin1(FChart.Title));
        QCPPainter painter(&pdf);
        RenderChart(painter, QRect(0, 0, pdf.width(), pdf.height()));
        // The PDF is completed only when the painter ends, so this has to come before the buffer
        // is read.
        painter.end();
    } else {
        // A chart less than 400 pixels wide is exported at 1280 by 720 instead of its own size.
        const QSize size = Chart->width() >= 400 ? Chart->size() : QSize(1280, 720);
        const QPixmap picture = Chart->toPixmap(size.width(), size.height());
        if (!picture.save(&file, format))
            throw kx::ViewerError(QStringLiteral("Cannot write %1").arg(path));
    }
    file.close();
    LogFile::SaveFile(path, file.data());
}

// The page is laid out at the screen's resolution (printers and PDF files are opened at it),
// so fonts given in points come out the size they have on screen relative to the chart.
void TLogPage::RenderChart(QCPPainter& painter, const QRect& target)
{
    painter.save();
    painter.translate(target.topLeft());
    // setMode switches one flag on and leaves the others, so both hold: the drawing is made for
    // vector output and without cached bitmaps.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    ApplyModel();
    Chart->toPainter(&painter, target.width(), target.height());
    painter.restore();
}

void TLogPage::PrintChart()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!kx::ChoosePrinter(printer, QStringLiteral("KX7300 Log")))
        return;
    // Comes after the choice of printer, so the wait cursor does not show over that step, and
    // lasts to the end of the method even if printing throws.
    WaitCursor hourglass;
    kx::PrintJob(printer, [&] { PrintChartTo(printer); });
}

// 5 per cent margins left and right, 10 per cent top and bottom.
void TLogPage::PrintChartTo(QPrinter& printer)
{
    QCPPainter painter;
    if (!painter.begin(&printer))
        throw kx::ViewerError(QStringLiteral("Cannot print to %1").arg(printer.printerName()));
    const int w = painter.device()->width(), h = painter.device()->height();
    try {
        // A page of 1000 by 800 gives a rectangle from (50, 80) to (950, 720).
        RenderChart(painter, QRect(QPoint(w / 20, h / 10), QPoint(w - w / 20, h - h / 10)));
    } catch (...) {
        // Aborted before the painter ends, as ending it would complete the job with a half-drawn
        // page.
        printer.abort();
        painter.end();
        throw;
    }
    painter.end();
}

// "Trigger..." beside Start; the chart shares its place with the event list, on its right.
void TLogPage::BuildTriggersAndEvents(QVBoxLayout* layout, QHBoxLayout* panel)
{
    FTriggerDialog = new TFrmTriggerDialog(this);
    // The setup is read from the dialog each time the sampler asks, so nothing has to be passed on
    // when the dialog closes.
    FSampler.Triggers = [this] { return FTriggerDialog->Setup(); };
    BtnTrigger = new QPushButton(QStringLiteral("Trigger..."), this);
    BtnTrigger->setObjectName(QStringLiteral("BtnTrigger"));
    panel->insertWidget(panel->indexOf(BtnStart), BtnTrigger);
    connect(BtnTrigger, &QPushButton::clicked, this, [this] { Guard([this] { BtnTriggerClick(); }); });

    FEventMarkers = new TEventMarkers(FChart, Chart->xAxis, Chart->yAxis);
    FEventMarkers->removeFromLegend();
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("EventSplitter"));
    splitter->setChildrenCollapsible(false);
    delete layout->replaceWidget(Chart, splitter); // the chart's old item is ours to free
    layout->setStretchFactor(splitter, 1);
    LstEvents = new TEventList(FChart.Events, splitter);
    splitter->addWidget(Chart);
    splitter->addWidget(LstEvents);
    // Extra width goes to the chart when the window grows; the event list keeps its own.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({1000, 300});
    LstEvents->OnEventChosen = [this](std::size_t i) { Guard([this, i] { ShowEvent(i); }); };
}

void TLogPage::BtnTriggerClick()
{
    FTriggerDialog->exec();
    Chart->setFocus();
}

void TLogPage::ShowEvents()
{
    if (!LstEvents)
        return;
    // After a reset the selected index could stand for a different event or for none, so the bold
    // marker is dropped.
    if (FChart.Events.Resets() != FEventResets) {
        FEventResets = FChart.Events.Resets();
        FEventMarkers->Selected = -1;
    }
    LstEvents->Refresh();
}

// The view keeps its span and is centred on the event (not before the start of the log).
void TLogPage::ShowEvent(std::size_t index)
{
    // The index is a row of the list, which can be behind the events until its next Refresh.
    if (index >= FChart.Events.Count())
        return;
    const double t = FChart.Events.At(index).Time;
    // A view without a span gets 10 seconds. With that span an event at 30 is shown from 25 to 35,
    // while one at 3 would start at -2 and is shown from 0 to 10 instead.
    const double span = FChart.TimeAxis.Span() > 0 ? FChart.TimeAxis.Span() : 10;
    const double min = std::max(0.0, t - span / 2);
    RememberUnzoomed();
    FChart.ChartPanned = true;
    FChart.SetAxisRange(caTime, min, min + span);
    FEventMarkers->Selected = static_cast<int>(index);
    RedrawNow();
}
