#pragma once
// Asks the technician for one load cell signal in mV/V (the zero and span actions in the
// weighing mode "Direct").
#include <QByteArray>
#include <QString>

class TMvEntry
{
public:
    virtual ~TMvEntry() = default;
    // Shows prompt with text as the starting value; true and the text entered (carrying
    // exactly four decimals) when confirmed with OK.
    virtual bool EnterSignal(const QString& prompt, QByteArray& text) = 0;
};
