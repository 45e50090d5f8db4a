#pragma once
// Which control of the settings pages shows which field of the settings record, how, with
// which list and within which limits: one table that filling and taking the pages both walk,
// so the two can never disagree about a control.
#include "SettingsCommandTable.h"
#include "SettingsLists.h"

#include <span>

namespace SettingsBindings
{

using SettingsCommandTable::NumberRef;
using SettingsCommandTable::TextRef;

enum class Kind {
    List,       // combo box: the entry's value (its index, or the record value it names)
    SyncFilter, // combo box of frequencies; a frequency not offered shows "50"
    Check,      // check box state
    Counts,     // counts text with the record's decimal point
    Text,       // text as typed
    QuotedText, // text that travels between double quotes: '"', ';' and control characters refused
    Whole,      // decimal integer, taken as a whole number (a conversion error ends the action)
    Decimal,    // decimal integer, taken with TextToCounts
    DirectMvv,  // 0.0001 mV/V shown with 4 decimals and the system's separator
    Address,    // four boxes <control>1 to <control>4, parts at "."
    Mac,        // six boxes <control>1 to <control>6, parts at ":", shown only
    Header,     // memo, one line per header line
};

// Settings rows are walked by ShowSettings and TakeSettings; serial rows belong to the port
// of the selected serial tab and are written at once; setpoint rows belong to the setpoint
// of the selected setpoint tab.
enum class Group { Settings, Serial, Setpoint };

struct Limits {
    qint32 min;
    qint32 max;
    bool applied; // checked when the box is left
};

struct Binding {
    const char* control; // object name (the name's stem for Address and Mac)
    Kind kind;
    Group group;
    int element; // handed to the accessor for settings rows: the key or input number
    NumberRef number;
    TextRef text;
    const SettingsLists::Entries& (*entries)(int element); // lists only
    Limits limits;
    int maxLength;   // 0 for none
    bool showOnly;   // filled, never taken
    bool valuesOnly; // refreshed by ShowSettings(valuesOnly) too
};

// Every row, settings rows in the order TakeSettings takes them.
std::span<const Binding> Bindings();
// The row of a control by object name (the stem for Address and Mac), or nullptr.
const Binding* Find(const QByteArray& control);
// The boxes whose text is a number in counts, edited with the decimal point selected.
bool IsCountsBox(const QByteArray& control);

// The text a mV/V box shows for a value in 0.0001 mV/V, with the system's decimal separator.
QByteArray DirectMvvText(qint32 value);

} // namespace SettingsBindings
