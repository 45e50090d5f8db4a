#pragma once
// TLogSampler starts and stops logging and turns weight replies into samples of the chart:
// it chooses the indicator's output format (with or without the IO word), asks for
// continuous output or lets the poll cycle ask in polled mode, and scales the chart for the
// indicator's settings. The Log page and the command line both run logging through it.
#include "LogChart.h"
#include "LogChoices.h"
#include "comms.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TCommandLink;
class TdataM90;

class TLogSampler
{
public:
    TLogSampler(TCommandLink& link, TLogChart& chart);

    // Where the choices and the settings come from (the logging dialog and the working
    // record in the window).
    std::function<TLogChoices()> Choices;
    std::function<const TdataM90&()> Settings;
    // Called when the logging state changes (the page enables its buttons).
    std::function<void()> OnLogModeChanged;

    // Clears the chart, scales it, negotiates the output format and starts the samples.
    // The caller has checked the connection and shown the dialog.
    void Start();
    // "STP;" in continuous mode; the chart keeps its points.
    void Stop();
    // The line has gone: logging stops, nothing is sent.
    void Disconnected();
    // Scales the chart for the settings: with full, the weight divisor, weight axis, units,
    // sample period, channel signals and time axis as well; always the tick step and trace unit.
    void PrepareChart(bool full);
    // Every reply that arrives while the Log page is shown.
    void HandleLogSample(const QByteArray& reply);

    // The poll of the Log page's link mode: the weight, while logging is polled.
    QByteArray PollCommand() const;

    TLogMode LogMode() const { return FLogMode; }
    bool HasIOWord() const { return FHasIOWord; }
    int SamplePeriodMs() const { return FSamplePeriodMs; }
    int WeightDivisor() const { return FWeightDivisor; }
    double ScrollStep() const { return FScrollStep; }
    double LastReplyTime() const { return FLastReplyTime; }

    // The warning shown when the indicator sends no IO word and channels log Output 5 to 8.
    static QString UnloggableOutputsText(const TLogChannels& channels);

private:
    void ChooseOutputFormat();
    void WarnUnloggableOutputs();
    void ScheduleNextSample(qint64 nowMs);
    void SetLogMode(TLogMode mode);

    TCommandLink& FLink;
    TLogChart& FChart;
    Tcommsobj FParser;
    TLogMode FLogMode = lgStopped;
    bool FHasIOWord = false;
    int FSamplePeriodMs = 0;
    qint64 FLogStartMs = 0;
    qint64 FNextSampleDueMs = 0;
    double FLastReplyTime = -1;
    int FWeightDivisor = 1;
    double FScrollStep = 0;
};
