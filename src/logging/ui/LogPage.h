#pragma once
// TLogPage: the Log page: the chart above a panel with Start, Stop and the cursor readout. It
// owns what is logged (the chart model and the sampler), the logging and chart set-up dialogs,
// and handles the chart's mouse, keys, printing, log files and exports.
#include "LogChart.h"
#include "LogSampler.h"
#include "Recording.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCPTextElement;
class QCustomPlot;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QCPPainter;
class QPrinter;
class QPushButton;
class QRubberBand;
class QTimer;
class QVBoxLayout;
class QHBoxLayout;
class TCommandLink;
class TRecorder;
class TChannelTrace;
class TCursorOverlay;
class TEventList;
class TEventMarkers;
class TFrmTriggerDialog;
class TFrmChartSetup;
class TFrmLogDialog;
class TStatisticsReadout;
class TWeightTrace;
class TdataM90;

// "#,##0.###": grouped thousands, at most three decimals.
QString FormatAxisValue(double value);

class TLogPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RedrawIntervalMs = 33; // at most 30 redraws a second while samples stream

    TLogPage(TCommandLink& link, QWidget* parent = nullptr);
    ~TLogPage() override;

    QCustomPlot* Chart;
    QPushButton* BtnStart;
    QPushButton* BtnStop;
    QLabel* LblCsrPos;
    TStatisticsReadout* LblStats; // beside the cursor readout

    // Where the working settings and the decimal separator come from.
    std::function<const TdataM90&()> Settings;
    std::function<char()> DecimalSeparator;

    TLogChart& Model() { return FChart; }
    TLogSampler& Sampler() { return FSampler; }
    TFrmLogDialog& LogDialog() { return *FLogDialog; }
    TFrmChartSetup& ChartSetupDialog() { return *FChartSetup; }

    void BtnStartClick();
    void BtnStopClick();
    void UpdateLogButtons();
    // Scales the chart; the settings workflows call it after a read or an opened file.
    void PrepareChart(bool full) { FSampler.PrepareChart(full); }
    // The line came up or went down; a line lost while logging is told in a box.
    void ConnectedChanged(bool connected);
    // The user disconnects: logging ends as with Stop, and no loss is told.
    void StopBeforeDisconnect();

    void ChartMouseDown(QMouseEvent* event);
    void ChartDblClick();
    void ChartZoom();
    void ChartUndoZoom();
    void FitChartToData();
    void ClearChart1Click();
    void ChartSetupClick();
    // The chart keys of the window: Page Up, Page Down, Home and the arrows. True when handled.
    bool ChartKey(QKeyEvent* event);
    // Zooms both axes about their middle: 125 zooms in, 50 out.
    void ZoomPercent(double percent);
    // Moves an axis by a part of its span (0.1: a tenth; negative: backwards or down).
    void ScrollAxis(TChartAxis axis, double parts);

    void Save1Click();
    void Open1Click();
    void OpenLogFile(const QString& path);
    void SaveLogFile(const QString& path);
    void ExportCsvClick();
    void ExportChartClick();
    // PNG, JPEG or PDF by the name's extension; any other extension is a ViewerError.
    void ExportChart(const QString& path);
    void PrintChart();
    void PrintChartTo(QPrinter& printer);
    // Draws the whole chart into target (printer pages, PDF).
    void RenderChart(QCPPainter& painter, const QRect& target);

    struct TCursor {
        QPoint Position{-1, -1}; // x -1: not shown
        double Time = 0;
        double Weight = 0;
        bool Shown() const { return Position.x() != -1; }
    };
    const TCursor& CursorA() const { return FCursorA; }
    const TCursor& CursorB() const { return FCursorB; }

    // Where the recordings go (the program's state folder); none without one. Every log the
    // page makes is recorded there from Start until it is saved, cleared or replaced.
    void SetRecordingFolder(const QString& folder);
    const TRecorder* Recorder() const { return FRecorder.get(); }
    // Writes what the recording has not yet written and waits until it is on the disk (the
    // page does this twice a second by itself).
    void SyncRecording();
    // Opens an unfinished recording as if it had just been logged: the chart, its channels and
    // the logging dialog's signals are the recording's, and it goes on being recorded until
    // saved. A recording that cannot be read is a ViewerError.
    Recording::TLoaded RecoverRecording(const QString& path);

    // Draws the chart from the model at once (the model changes through the user's actions).
    void RedrawNow();
    int Redraws() const { return FRedraws; }

    // Triggers and events: "Trigger..." opens the trigger dialog (its setup applies from the
    // next Start); the events are drawn on the chart and listed beside it, and choosing one
    // moves the view there (the view then stops following new samples, as after a drag).
    QPushButton* BtnTrigger = nullptr;
    TEventList* LstEvents = nullptr;
    TFrmTriggerDialog& TriggerDialog() { return *FTriggerDialog; }
    TEventMarkers& EventMarkers() { return *FEventMarkers; }
    void BtnTriggerClick();
    void ShowEvent(std::size_t index);

private:
    static void Guard(const std::function<void()>& action);
    void BuildTriggersAndEvents(QVBoxLayout* layout, QHBoxLayout* panel);
    void TellNotRecorded(const QString& why);
    void ShowEvents();
    void BuildChart();
    void ApplyModel();
    void ScheduleRedraw();
    void SampleAdded(double time);
    void ChartAfterDraw();
    void ChartMouseMove(QMouseEvent* event);
    void ChartMouseUp(QMouseEvent* event);
    void RememberUnzoomed();
    void ShowReadout();
    void UpdateLegend();
    bool InPlot(const QPoint& p) const;
    QString UnitsName() const;
    // A new recording of the chart while logging runs; none while it is stopped.
    void RecordWhileLogging();
    void BeginRecording();

    TCommandLink& FLink;
    TLogChart FChart;
    TLogSampler FSampler;
    TFrmLogDialog* FLogDialog;   // child
    TFrmChartSetup* FChartSetup; // child
    QCPTextElement* FTitle = nullptr;
    TWeightTrace* Series1 = nullptr;
    std::array<TChannelTrace*, 8> FChannelSeries{};
    TCursorOverlay* FOverlay = nullptr; // child of the chart
    QRubberBand* FRubberBand = nullptr;
    QTimer* FRedrawTimer;
    TCursor FCursorA, FCursorB;
    std::optional<std::pair<TAxisRange, TAxisRange>> FUnzoomed; // ranges before the first zoom or drag
    QPoint FPressPos;
    bool FZooming = false;
    bool FPanning = false;
    TAxisRange FPanTime, FPanWeight;
    int FRedraws = 0;
    bool FApplying = false;
    std::unique_ptr<TRecorder> FRecorder;
    QTimer* FSyncTimer;
    bool FSyncFailureShown = false;
    TFrmTriggerDialog* FTriggerDialog = nullptr; // child
    TEventMarkers* FEventMarkers = nullptr;      // owned by the chart
    int FEventResets = 0;                        // of the events, when the list was last shown
};
