#pragma once
// TCalibrationLog keeps what the calibration actions of this run did (what was sent, the
// status codes the indicator gave, how each ended), so a technician can file a report.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct TCalibrationEntry {
    QDateTime started;
    QString action;         // "Zero", "Span 3000 kg", "Direct mV/V", ...
    QList<QByteArray> sent; // the commands that set something, as sent
    QList<int> statuses;    // status codes seen while polling
    QString outcome;        // empty while the action runs
};

class TCalibrationLog
{
public:
    // Commands longer than this are kept cut, with "..." (calibration blocks).
    static constexpr int SentTextLimit = 40;

    void Begin(const QString& action, const QDateTime& when = QDateTime::currentDateTime());
    // Names the action more exactly once its values are known.
    void Describe(const QString& action);
    void Sent(const QByteArray& command);
    void Status(int code);
    void End(const QString& outcome);

    const QList<TCalibrationEntry>& Entries() const { return FEntries; }
    bool Running() const { return FRunning; }

private:
    QList<TCalibrationEntry> FEntries;
    bool FRunning = false;
};
