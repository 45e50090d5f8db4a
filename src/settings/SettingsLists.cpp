#include "SettingsLists.h"

namespace SettingsLists
{
namespace
{

const Entries& OffOn()
{
    static const Entries list{"Off", "On"};
    return list;
}

} // namespace

const Entries& WeighMode()
{
    static const Entries list{"Single", "Dual Range", "Dual Interval", "Direct"};
    return list;
}

const Entries& OperatingMode()
{
    static const Entries list{"Trade", "Industrial"};
    return list;
}

const Entries& Units()
{
    static const Entries list{"(none)", "g", "kg", "lb", "t"};
    return list;
}

const Entries& Average()
{
    static const Entries list{"1", "2",  "3",  "4",  "5",  "6",   "7",  "8",
                              "9", "10", "25", "50", "75", "100", "200"};
    return list;
}

const Entries& AntiJitter()
{
    static const Entries list{"Off", "Fine", "Coarse"};
    return list;
}

const Entries& SyncFilter()
{
    static const Entries list{"10", "12.5", "15", "20", "25", "30", "50", "60", "100"};
    return list;
}

const QList<qint32>& SyncFilterValues()
{
    // The record holds whole hertz: 12.5 Hz is kept as 12.
    static const QList<qint32> values{10, 12, 15, 20, 25, 30, 50, 60, 100};
    return values;
}

const Entries& Motion()
{
    static const Entries list{"None",
                              "0.5 div in 1 second",
                              "1.0 div in 1 second",
                              "2.0 div in 1 second",
                              "5.0 div in 1 second",
                              "0.5 div in 0.5 seconds",
                              "1.0 div in 0.5 seconds",
                              "2.0 div in 0.5 seconds",
                              "5.0 div in 0.5 seconds",
                              "0.5 div in 0.2 seconds",
                              "1.0 div in 0.2 seconds",
                              "2.0 div in 0.2 seconds",
                              "5.0 div in 0.2 seconds"};
    return list;
}

const Entries& ZeroTracking()
{
    return Motion();
}

const Entries& ZeroRange()
{
    static const Entries list{"-20% to 20%", "-100% to 100%", "-2% to 2%", "-1% to 3%"};
    return list;
}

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
    static const Entries grossNet{"Lock", "Normal", ""};
    static const Entries function{"Lock", "Normal"};
    if (key == 2)
        return grossNet;
    return key == 4 ? function : full;
}

const Entries& KeyFunctions(int element)
{
    static const Entries functionKey{"None",           "Show Total",   "Clear Total", "Memory - (Undo)",
                                     "Single Ser 1",   "Single Ser 2", "Hold",        "Peak Hold",
                                     "Livestock Hold", "Single Ser 3", "Single Ser 4"};
    static const Entries remoteInput{
        "None", "Zero",       "Tare",           "Gross/Net",       "Print",        "Blank",
        "Lock", "Show Total", "Clear Total",    "Memory - (Undo)", "Single Ser 1", "Single Ser 2",
        "Hold", "Peak Hold",  "Livestock Hold", "Thumbwheel",      "Single Ser 3", "Single Ser 4"};
    return element == 0 ? functionKey : remoteInput;
}

const Entries& SetpointType()
{
    static const Entries list{"None", "Active", "Motion", "Zero", "Error", "Net"};
    return list;
}

const Entries& SetpointSource()
{
    static const Entries list{"Gross", "Net"};
    return list;
}

const Entries& SetpointDirection()
{
    static const Entries list{"Over", "Under"};
    return list;
}

const Entries& SetpointLogic()
{
    static const Entries list{"High", "Low"};
    return list;
}

const Entries& SetpointLock()
{
    return OffOn();
}

const Entries& SetpointAlarm()
{
    static const Entries list{"None", "Single Beep", "Double Beep", "Continuous Beep", "Flash Display"};
    return list;
}

const Entries& EthDhcp()
{
    static const Entries list{"OFF", "ON"};
    return list;
}

const Entries& PortUse()
{
    static const Entries list{"Port Off", "Auto.lo", "Auto.hi", "Print", "Single", "Net"};
    return list;
}

const Entries& Baud()
{
    // The first entry ends in a space; pages, report and stored texts all show it so.
    static const Entries list{"300 baud ", "600 baud",   "1200 baud",  "2400 baud",  "4800 baud",
                              "9600 baud", "19200 baud", "38400 baud", "57600 baud", "115200 baud"};
    return list;
}

const Entries& Parity()
{
    static const Entries list{"No parity", "Odd parity", "Even parity"};
    return list;
}

const Entries& DataBits()
{
    static const Entries list{"7 data bits", "8 data bits"};
    return list;
}

const Entries& StopBits()
{
    static const Entries list{"1 stop bits", "2 stop bits"};
    return list;
}

const Entries& Termination()
{
    static const Entries list{"RS485 unterminated", "RS485 terminated"};
    return list;
}

const Entries& Dtr()
{
    static const Entries list{"DTR Off", "DTR On"};
    return list;
}

const Entries& Hardware()
{
    static const Entries list{"RS485", "RS232"};
    return list;
}

const Entries& PrintMode()
{
    static const Entries list{"Single",       "Double",       "Ticket", "Auto. Single",
                              "Auto. Double", "Auto. Ticket", "Total",  "Auto Total"};
    return list;
}

const Entries& AutoType()
{
    static const Entries list{"Auto A", "Auto B", "Auto C", "Auto D", "Custom"};
    return list;
}

const Entries& AutoSource()
{
    static const Entries list{"Display", "Gross", "Net", "Total"};
    return list;
}

const Entries& Resolution()
{
    static const Entries list{"1", "2", "5", "10", "20", "50", "100"};
    return list;
}

Entries DecimalPoint(char separator)
{
    Entries list{"123456"};
    const QByteArray digits = "123456";
    for (int places = 1; places <= 5; ++places)
        list.append(digits.left(6 - places) + ' ' + separator + ' ' + digits.right(places));
    return list;
}

QByteArray Entry(const Entries& list, qint32 index)
{
    return index >= 0 && index < list.size() ? list[index] : QByteArray();
}

} // namespace SettingsLists
