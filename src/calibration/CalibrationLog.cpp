/*
 * Keeps one entry per action: Begin appends it, and the other calls change the last entry only
 * while it is running, so stray calls do nothing.
 */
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
    // Without the terminator, which some commands are written with and others are not.
    const QByteArray text = command.endsWith(';') ? command.chopped(1) : command;
    // The limit counts without the terminator: 40 bytes stay whole, 41 become 40 plus "...".
    FEntries.last().sent.append(text.size() > SentTextLimit ? text.left(SentTextLimit) + "..." : text);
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
