#pragma once
// The entries of every settings list, in index order from 0: what the settings pages
// offer and the report prints for an index field of the settings record.
#include <QByteArray>
#include <QList>

namespace SettingsLists
{

using Entries = QList<QByteArray>;

const Entries& WeighMode();
const Entries& OperatingMode();
const Entries& Units();
const Entries& Average();
const Entries& AntiJitter();
const Entries& SyncFilter();             // frequencies offered, not indexes
const QList<qint32>& SyncFilterValues(); // the frequency of each SyncFilter entry, in Hz
const Entries& Motion();                 // also the list of ZeroTracking
const Entries& ZeroTracking();
const Entries& ZeroRange();
const Entries& AutoZero();
const Entries& Buzzer();
const Entries& KeyModes(int key);         // key 0 to 4: Zero, Tare, Gross/Net, Print, Function
const Entries& KeyFunctions(int element); // element 0 the Function key, 1 to 8 remote inputs
const Entries& SetpointType();
const Entries& SetpointSource();
const Entries& SetpointDirection();
const Entries& SetpointLogic();
const Entries& SetpointLock();
const Entries& SetpointAlarm();
const Entries& EthDhcp();
const Entries& PortUse();
const Entries& Baud();
const Entries& Parity();
const Entries& DataBits();
const Entries& StopBits();
const Entries& Termination();
const Entries& Dtr();
const Entries& Hardware();
const Entries& PrintMode();
const Entries& AutoType();
const Entries& AutoSource();
const Entries& Resolution(); // the count-by of each Resolution index, as text
// The decimal point patterns, with separator at its place: "123456", "12345 . 6", ...
Entries DecimalPoint(char separator);

// The entry at index, or the empty text where the record holds a value beyond the list
// (the indicator accepts wider ranges than some lists name).
QByteArray Entry(const Entries& list, qint32 index);
// The entry at index, or "(value N)" for a value beyond the list: what the pages and the
// report show for such a value, so that it is named instead of hidden.
QByteArray EntryName(const Entries& list, qint32 index);

} // namespace SettingsLists
