#pragma once
// TZeroSpanCalibration: zero and span, with loads on the scale (the indicator measures and
// is polled until it reports done) or, in the weighing mode "Direct", by typing in the load
// cell signal in mV/V.
#include "CommandTable.h"

#include <QByteArray>
#include <QString>

class TCalibrationFrame;
class TMvEntry;

class TZeroSpanCalibration
{
public:
    // Status answers in a row that end the polling.
    static constexpr int DoneCount = 5;
    static constexpr int TicksBetweenQueries = 5;
    static constexpr int SignalWriteTicks = 200;

    TZeroSpanCalibration(TCalibrationFrame& frame, TMvEntry& entry);

    // withLoads: the page shows the linearisation group (every mode but "Direct").
    void BtnZeroClick(bool withLoads);
    // spanWeight: the span weight box's text in display units.
    void BTnSpanClick(bool withLoads, const QByteArray& spanWeight);

    // Polls the status query until the indicator has answered 0 five times since its last
    // 1, or answers an error code (shown), or a query fails. The last status, or -1 when a
    // query failed.
    int PollCalibrationStatus(kx::Cmd cmd);
    // The text of a status code above 100; empty for codes without one.
    static QString StatusText(int code);
    static QString CalibrationErrorText(int code);
    void ShowCalibrationError(int code);

private:
    void ZeroWithLoads();
    void ZeroBySignal();
    void SpanWithLoads(const QByteArray& spanWeight);
    void SpanBySignal();
    QByteArray AskSignal(kx::Cmd cmd, const QString& prompt, const char* readFailed, const char* cancelled);
    void Finish(const QString& what, int status);

    TCalibrationFrame& FFrame;
    TMvEntry& FEntry;
};
