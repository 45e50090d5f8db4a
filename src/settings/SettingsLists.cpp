/*
 * Supplies the texts for index fields of the settings record, where a text's position is the value
 * it stands for. Inserting or reordering entries therefore renames values already stored; the sync
 * filter differs in that its values come from a second list. The fixed lists are handed out by
 * reference, while DecimalPoint builds its list on each call. Entry and EntryName do the
 * bounds-checked lookup and differ in what they give for an index outside the list.
 */
#include "SettingsLists.h"

// Each list is built on first use and lives for the run.
#define KX_LIST(name, ...)                                                                                   \
    const Entries& name()                                                                                    \
    {                                                                                                        \
        static const Entries list{__VA_ARGS__};                                                              \
        return list;                                                                                         \
    }

namespace SettingsLists
{
namespace
{

// Shared by AutoZero, Buzzer and SetpointLock, so a change of wording here shows in all three.
KX_LIST(OffOn, "Off", "On")

} // namespace

KX_LIST(WeighMode, "Single", "Dual Range", "Dual Interval", "Direct")

KX_LIST(OperatingMode, "Trade", "Industrial")

KX_LIST(Units, "(none)", "g", "kg", "lb", "t")

KX_LIST(Average, "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "25", "50", "75", "100", "200")

KX_LIST(AntiJitter, "Off", "Fine", "Coarse")

KX_LIST(SyncFilter, "10", "12.5", "15", "20", "25", "30", "50", "60", "100")

const QList<qint32>& SyncFilterValues()
{
    // The record holds whole hertz: 12.5 Hz is kept as 12.
    static const QList<qint32> values{10, 12, 15, 20, 25, 30, 50, 60, 100};
    // Runs parallel to SyncFilter, nine entries each: position 1 pairs the text "12.5" with 12. An
    // entry added to one list needs its partner at the same position in the other.
    return values;
}

// After "None" come three groups of four, one for each time window: index 6 is 1 + 4 + 1, the
// second step of the second group, "1.0 div in 0.5 seconds".
KX_LIST(Motion, "None", "0.5 div in 1 second", "1.0 div in 1 second", "2.0 div in 1 second",
        "5.0 div in 1 second", "0.5 div in 0.5 seconds", "1.0 div in 0.5 seconds", "2.0 div in 0.5 seconds",
        "5.0 div in 0.5 seconds", "0.5 div in 0.2 seconds", "1.0 div in 0.2 seconds",
        "2.0 div in 0.2 seconds", "5.0 div in 0.2 seconds")

const Entries& ZeroTracking()
{
    return Motion();
}

KX_LIST(ZeroRange, "-20% to 20%", "-100% to 100%", "-2% to 2%", "-1% to 3%")

const Entries& AutoZero()
{
    return OffOn();
}

const Entries& Buzzer()
{
    return OffOn();
}

const Entries& KeyModes(int key)
{
    static const Entries full{"Lock", "Normal", "Immediate"};
    // The empty third text keeps index 2 inside the list, so EntryName gives an empty text for it;
    // with the two entries of the function list, index 2 gives "(value 2)".
    static const Entries grossNet{"Lock", "Normal", ""};
    static const Entries function{"Lock", "Normal"};
    if (key == 2)
        return grossNet;
    // Any key other than 2 and 4 gets the full list, numbers outside 0 to 4 included.
    return key == 4 ? function : full;
}

const Entries& KeyFunctions(int element)
{
    static const Entries functionKey{"None",           "Show Total",   "Clear Total", "Memory - (Undo)",
                                     "Single Ser 1",   "Single Ser 2", "Hold",        "Peak Hold",
                                     "Livestock Hold", "Single Ser 3", "Single Ser 4"};
    // The same function has different indexes in the two lists: "Hold" is 6 for the Function key
    // and 12 here. An index is therefore meaningful only together with its element.
    static const Entries remoteInput{
        "None", "Zero",       "Tare",           "Gross/Net",       "Print",        "Blank",
        "Lock", "Show Total", "Clear Total",    "Memory - (Undo)", "Single Ser 1", "Single Ser 2",
        "Hold", "Peak Hold",  "Livestock Hold", "Thumbwheel",      "Single Ser 3", "Single Ser 4"};
    // There is no range check: any element but 0 is treated as a remote input.
    return element == 0 ? functionKey : remoteInput;
}

KX_LIST(SetpointType, "None", "Active", "Motion", "Zero", "Error", "Net")

KX_LIST(SetpointSource, "Gross", "Net")

KX_LIST(SetpointDirection, "Over", "Under")

KX_LIST(SetpointLogic, "High", "Low")

const Entries& SetpointLock()
{
    return OffOn();
}

KX_LIST(SetpointAlarm, "None", "Single Beep", "Double Beep", "Continuous Beep", "Flash Display")

KX_LIST(EthDhcp, "OFF", "ON")

KX_LIST(PortUse, "Port Off", "Auto.lo", "Auto.hi", "Print", "Single", "Net")

// The first entry ends in a space; pages, report and stored texts all show it so.
KX_LIST(Baud, "300 baud ", "600 baud", "1200 baud", "2400 baud", "4800 baud", "9600 baud", "19200 baud",
        "38400 baud", "57600 baud", "115200 baud")

KX_LIST(Parity, "No parity", "Odd parity", "Even parity")

KX_LIST(DataBits, "7 data bits", "8 data bits")

KX_LIST(StopBits, "1 stop bits", "2 stop bits")

KX_LIST(Termination, "RS485 unterminated", "RS485 terminated")

KX_LIST(Dtr, "DTR Off", "DTR On")

KX_LIST(Hardware, "RS485", "RS232")

KX_LIST(PrintMode, "Single", "Double", "Ticket", "Auto. Single", "Auto. Double", "Auto. Ticket", "Total",
        "Auto Total")

KX_LIST(AutoType, "Auto A", "Auto B", "Auto C", "Auto D", "Custom")

KX_LIST(AutoSource, "Display", "Gross", "Net", "Total")

KX_LIST(Resolution, "1", "2", "5", "10", "20", "50", "100")

Entries DecimalPoint(char separator)
{
    // The index equals the number of decimals, so the plain number comes first. For places = 2,
    // the left four digits and the right two give "1234 . 56" with a point as separator.
    Entries list{"123456"};
    const QByteArray digits = "123456";
    for (int places = 1; places <= 5; ++places)
        list.append(digits.left(6 - places) + ' ' + separator + ' ' + digits.right(places));
    return list;
}

#undef KX_LIST

QByteArray Entry(const Entries& list, qint32 index)
{
    // The index is signed, so negative values need their own test before the list is read.
    return index >= 0 && index < list.size() ? list[index] : QByteArray();
}

QByteArray EntryName(const Entries& list, qint32 index)
{
    if (index >= 0 && index < list.size())
        return list[index];
    // With the three parity entries, for instance, index 5 gives "(value 5)".
    return "(value " + QByteArray::number(index) + ')';
}

} // namespace SettingsLists
