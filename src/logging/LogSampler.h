#pragma once
// TLogSampler starts and stops logging and turns weight replies into samples of the chart:
// it chooses the indicator's output format (with or without the IO word), asks for
// continuous output or lets the poll cycle ask in polled mode, and scales the chart for the
// indicator's settings. The Log page and the command line both run logging through it.
#include "LogChart.h"
#include "LogChoices.h"
#include "LogTrigger.h"
#include "comms.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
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
    // The hourglass while the output format is negotiated (the window sets it; a command-line
    // run shows none).
    std::function<void(bool)> SetBusy;
    // The triggers of the next Start (the trigger dialog, the command line); none when unset.
    std::function<TTriggerSetup()> Triggers;

    // Clears the chart, scales it, negotiates the output format and starts the samples.
    // The caller has checked the connection and shown the dialog. False when the output format
    // could not be set (COF11 refused or not answered, the line gone): logging has not
    // started then, and Failure() names what failed. beforeSamples, when given, runs once the
    // format is set and before the first sample is asked for (a recording makes its file
    // there); an error it throws leaves logging stopped.
    bool Start(const std::function<void()>& beforeSamples = nullptr);
    // "STP;" in continuous mode; the chart keeps its points.
    void Stop();
    // The line has gone: logging stops, nothing is sent.
    void Disconnected();
    // Scales the chart for the settings: with full, the weight divisor, weight axis, units,
    // sample period, channel signals and time axis as well; always the tick step and trace unit.
    void PrepareChart(bool full);
    // Removes every sample; the weight axis goes back to the indicator's range, as at the start
    // of a log, and, while logging is stopped, the time axis starts at 0 again. Logging, if it
    // runs, goes on adding samples at their own times.
    void ClearChart();
    // Every reply that arrives while the Log page is shown.
    void HandleLogSample(const QByteArray& reply);

    // How many of the samples, from the first, have their final time: the newest ones that
    // share a time stamp are spread back once no later reply can share it, and are not
    // settled before. For a recording that writes samples as they come.
    std::size_t SettleSamples();

    // The poll of the Log page's link mode: the weight, while logging is polled.
    QByteArray PollCommand() const;

    // Why the last Start failed; empty after a Start that succeeded.
    const QString& Failure() const { return FFailure; }
    // Why the samples have stopped coming while logging runs: the indicator refused the weight
    // (at once in continuous mode, where it sends nothing after a refusal; in polled mode once
    // the silence below has passed since the refusal), or sent no valid reply for longer than
    // the sample period plus the response time-out. Empty while samples come.
    QString StreamFailure() const;

    TLogMode LogMode() const { return FLogMode; }
    bool HasIOWord() const { return FHasIOWord; }
    int SamplePeriodMs() const { return FSamplePeriodMs; }
    int WeightDivisor() const { return FWeightDivisor; }
    double ScrollStep() const { return FScrollStep; }
    double LastReplyTime() const { return FLastReplyTime; }

    // The warning shown when the indicator sends no IO word and channels log Output 5 to 8.
    static QString UnloggableOutputsText(const TLogChannels& channels);
    // The warning shown when triggers watch channels that log nothing; empty when none do.
    static QString IdleTriggersText(const QStringList& triggers);
    // Set by a start whose triggers include one that cannot fire (a channel that logs
    // nothing), for the window to show; empty otherwise.
    const QString& IdleTriggerWarning() const { return FIdleTriggerWarning; }
    // Set by a start with an indicator that sends no IO word while channels log Outputs 5 to 8
    // (UnloggableOutputsText); empty otherwise.
    const QString& UnloggableOutputsWarning() const { return FUnloggableWarning; }
    // The warnings of the last start, for the window or the command line to show: the outputs
    // that cannot be logged, then the triggers that cannot fire.
    QStringList StartWarnings() const;

    const TLogTrigger& Trigger() const { return FTrigger; }

private:
    // The weight axis from minus to plus the capacity of the settings; fitted to the samples
    // when there is no capacity.
    void ScaleWeightAxis(const TdataM90* settings);
    void NoteUnloggableOutputs();
    bool ChooseOutputFormat();
    void ScheduleNextSample(qint64 nowMs);
    qint64 SilenceAllowedMs() const;
    void SetLogMode(TLogMode mode);

    // Triggers and events: the triggers set up and the start told at a Start; each sample
    // through the triggers into the store; a gap when the samples stayed away too long; the
    // stop (or the clear) told.
    void BeginTriggers();
    void Record(const TTriggerSample& sample);
    void StoreSample(const TTriggerSample& sample);
    void NoteGap(qint64 nowMs);
    void NoteStop();
    void NoteClear();
    void AddEvent(TEventKind kind, double time, std::optional<double> value = {}, int decimals = 0,
                  const QByteArray& trigger = {});

    TCommandLink& FLink;
    TLogChart& FChart;
    Tcommsobj FParser;
    TLogMode FLogMode = lgStopped;
    bool FHasIOWord = false;
    int FSamplePeriodMs = 0;
    qint64 FLogStartMs = 0;
    qint64 FNextSampleDueMs = 0;
    qint64 FLastValidMs = 0;  // when the last valid weight reply came, or logging started
    qint64 FLastSampleMs = 0; // when the newest sample was taken
    double FLastReplyTime = -1;
    int FWeightDivisor = 1;
    double FScrollStep = 0;
    int FPeriodMs = 0; // the sample period, or the indicator's own in continuous mode
    QString FFailure;
    QByteArray FRefused; // the weight command refused since the last valid reply
    TLogTrigger FTrigger;
    std::vector<QByteArray> FTriggerTexts; // of the triggers set up, for their events
    QString FIdleTriggerWarning;
    QString FUnloggableWarning;
};
