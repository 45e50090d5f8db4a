#include "CalibrationLog.h"

void TCalibrationLog::Begin(const QString& action, const QDateTime& when)
{
    FEntries.append({when, action, {}, {}, {}});
    FRunning = true;
}

void TCalibrationLog::Describe(const QString& action)
{
    if (FRunning)
        FEntries.last().action = action;
}

void TCalibrationLog::Sent(const QByteArray& command)
{
    if (!FRunning)
        return;
    FEntries.last().sent.append(command.size() > SentTextLimit ? command.left(SentTextLimit) + "..." : command);
}

void TCalibrationLog::Status(int code)
{
    if (FRunning)
        FEntries.last().statuses.append(code);
}

void TCalibrationLog::End(const QString& outcome)
{
    if (!FRunning)
        return;
    FEntries.last().outcome = outcome;
    FRunning = false;
}
