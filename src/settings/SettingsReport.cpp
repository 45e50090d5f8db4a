/*
 * Turns a settings record into the report's list of text lines. BuildSettingsReport hands the
 * record, the page texts and the separator to a builder that lives for that one call. The
 * builder's section methods append to one shared line list, so their call order is the order of
 * the report. Index settings become words through ReportEntry, while counts go through
 * CountsToText with the record's own decimal point. PageTextsFor prepares the four texts that the
 * builder copies as given instead of deriving them from the record.
 */
#include "SettingsReport.h"

#include "SettingsBindings.h"
#include "SettingsLists.h"
#include "SettingsRecord.h"
#include "ValueText.h"

#include <initializer_list>

namespace L = SettingsLists;

namespace
{

// The report's format strings use %s and %d only; each takes the next text.
QByteArray Format(const char* format, std::initializer_list<QByteArray> args)
{
    QByteArray out;
    auto arg = args.begin();
    // Each %s or %d takes the next argument, and the extra step skips its letter. Inserted text is
    // not scanned again, so a unit name containing "%s" comes out unchanged. Once the arguments
    // are used up, a further placeholder is copied literally.
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd') && arg != args.end()) {
            out += *arg++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Supplies numbers as text, since Format treats %d and %s alike.
QByteArray Num(qint32 value)
{
    return QByteArray::number(value);
}

// Holds references to the record and the page texts, so both must outlive the builder. Lines only
// accumulate: a second Build on the same object would repeat the report after the first.
class TReportBuilder
{
public:
    TReportBuilder(const TdataM90& r, const TReportPageTexts& page, char separator)
        : r(r), page(page), separator(separator)
    {
    }

    QList<QByteArray> Build()
    {
        Header();
        BuildSection();
        Option();
        Special();
        Ethernet();
        Serial();
        Setpoints();
        return lines;
    }

private:
    // A decimal point outside 0 to 5 leaves this text empty, as CountsToText returns nothing for
    // it.
    QByteArray Counts(qint32 value) const { return CountsToText(value, r.DecimalPoint, separator); }
    // The setting is an index, not the division itself: index 3 means 10 counts, shown as "0.10"
    // with two decimals and a point. An index outside the table is shown as a bare number instead
    // of reading past the array.
    QByteArray CountBy(qint32 index) const
    {
        return index >= 0 && index < qint32(CountByTable.size()) ? Counts(CountByTable[index]) : Num(index);
    }
    void Add(const char* format, std::initializer_list<QByteArray> args = {})
    {
        lines.append(Format(format, args));
    }

    void Header()
    {
        Add("KX7300 SN:%s Version %s ID: %s", {r.UnitSerial, r.UnitVersion, r.UnitName});
        Add("Address = %d", {Num(r.NetworkAddress)});
        Add("");
    }

    void BuildSection()
    {
        Add(" --- BUILD ---");
        Add("  Weighing Mode: %s", {ReportEntry(L::WeighMode(), r.WeighMode)});
        Add("  Units: %s", {ReportEntry(L::Units(), r.Units)});
        Add("  Max1 = %s, e1 = %s", {Counts(r.FullScale1), CountBy(r.Resolution1)});
        // The second range is listed for weighing modes 1 and 2 only; other modes leave the line
        // out.
        if (r.WeighMode == 1 || r.WeighMode == 2)
            Add("  Max2 = %s, e2 = %s", {Counts(r.FullScale2), CountBy(r.Resolution2)});
        Add("  High Resolution: %s", {r.HighResolution ? "on" : "off"});
        Add("  Additive Tare Maximum: %s", {Counts(r.AddTareLimit)});
        // Already formatted text, not counts: this line and the next do not follow the record's
        // decimal point.
        Add("  Direct Cal mV/V Zero: %s", {page.DirectZero});
        Add("  Direct Cal mV/V Fullscale: %s", {page.DirectSpan});
        Add("  Synch Frequency: %d Hz", {Num(r.SyncFilter)});
        Add("");
    }

    void Option()
    {
        Add(" --- OPTION ---");
        Add("  Operating Mode: %s", {ReportEntry(L::OperatingMode(), r.OperatingMode)});
        Add("  Average: %s readings, Jitter: %s",
            {ReportEntry(L::Average(), r.Average), ReportEntry(L::AntiJitter(), r.AntiJitter)});
        Add("  Motion: %s", {ReportEntry(L::Motion(), r.Motion)});
        Add("  Zero Tracking: %s, Zero Range: %s, Auto Zero: %s, Zero Band: %s",
            {ReportEntry(L::ZeroTracking(), r.ZeroTracking), ReportEntry(L::ZeroRange(), r.ZeroRange),
             ReportEntry(L::AutoZero(), r.AutoZero), Counts(r.ZeroBand)});
        Add("");
    }

    void Special()
    {
        Add(" --- SPECIAL ---");
        Add("  Buzzer enable: %s", {page.Buzzer});
        QList<QByteArray> keys;
        for (int k = 0; k < 5; ++k)
            keys.append(ReportEntry(L::KeyModes(k), r.KeyModes[k]));
        Add("  Zero key: %s, Tare key: %s, Gross/Net key: %s, Print key: %s, Function key: %s",
            {keys[0], keys[1], keys[2], keys[3], keys[4]});
        Add("  Function: %s", {ReportEntry(L::KeyFunctions(0), r.KeyFunctions[0])});
        QList<QByteArray> rem;
        // Entry 0 belongs to the Function key, so input e is read from KeyFunctions[e] but lands
        // in rem[e - 1].
        for (int e = 1; e <= 8; ++e)
            rem.append(ReportEntry(L::KeyFunctions(e), r.KeyFunctions[e]));
        Add("  Rem 1: %s, Rem 2: %s, Rem 3: %s Rem 4: %s Rem 5: %s Rem 6: %s Rem 7: %s Rem 8: %s",
            {rem[0], rem[1], rem[2], rem[3], rem[4], rem[5], rem[6], rem[7]});
        Add("");
    }

    void Ethernet()
    {
        Add(" --- ETHERNET ---");
        Add("  DHCP: %s", {page.Dhcp});
        Add("  Address: %s", {r.EthAddress});
        Add("  Mask: %s", {r.EthMask});
        Add("  Gateway: %s", {r.EthGateway});
        Add("  DNS 1: %s", {r.EthDns1});
        Add("  DNS 2: %s", {r.EthDns2});
        Add("  MAC Address: %s", {r.EthMac});
        Add("  Hostname: %s", {r.EthHostname});
        Add("");
    }

    void Serial()
    {
        Add(" --- SERIAL ---");
        for (int port = 0; port < 4; ++port) {
            const TSerialPortSettings& s = r.SerialPorts[port];
            Add("  Serial %d: %s, %s, %s, %s, %s, %s, %s, %s",
                {Num(port + 1), ReportEntry(L::PortUse(), s.Use), ReportEntry(L::Baud(), s.Baud),
                 ReportEntry(L::Parity(), s.Parity), ReportEntry(L::DataBits(), s.DataBits),
                 ReportEntry(L::StopBits(), s.StopBits), ReportEntry(L::Termination(), s.Termination),
                 ReportEntry(L::Dtr(), s.Dtr), ReportEntry(L::Hardware(), s.Hardware)});
        }
        Add("  Serial %d: Port: %d", {"5", Num(r.Serial5Port)});
        Add("  Serial %d: Port: %d", {"6", Num(r.Serial6Port)});
        Add("  Printing");
        Add("       Mode: %s", {ReportEntry(L::PrintMode(), r.PrintMode)});
        Add("      Space: Rows: %d, Columns: %d", {Num(r.PrintRows), Num(r.PrintColumns)});
        Add("     Header: %s", {r.HeaderLines[0]});
        // The label stands on the first header line only. Empty header lines still take a line, so
        // the block keeps its six lines.
        for (int line = 1; line < 6; ++line)
            Add("             %s", {r.HeaderLines[line]});
        Add("     Format: %s", {r.PrintFormat});
        Add("  Auto Output");
        Add("       Type: %s,  Source: %s",
            {ReportEntry(L::AutoType(), r.AutoType), ReportEntry(L::AutoSource(), r.AutoSource)});
        Add("     Format: %s", {r.AutoFormat});
        Add("");
    }

    void Setpoints()
    {
        Add(" --- SETPOINT ---");
        for (int n = 0; n < 8; ++n)
            Setpoint(n);
    }

    // The type decides the layout: 0 adds no line, 1 gives three lines including the logic, 4 to 8
    // give one line with the alarm, and other values give three lines without the logic. With n =
    // 2 and type 5, the single line names setpoint 3, its type and its alarm.
    void Setpoint(int n)
    {
        const TSetpointSettings& s = r.Setpoints[n];
        const TSetpointValues& v = r.SetpointValues[n];
        const QByteArray number = Num(n + 1);
        const QByteArray type = ReportEntry(L::SetpointType(), s.Type);
        const QByteArray source = ReportEntry(L::SetpointSource(), s.Source);
        const QByteArray direction = ReportEntry(L::SetpointDirection(), s.Direction);
        const QByteArray lock = ReportEntry(L::SetpointLock(), s.Lock);
        const QByteArray alarm = ReportEntry(L::SetpointAlarm(), s.Alarm);
        if (s.Type == 0)
            return;
        if (s.Type == 1) {
            Add("   Setpoint %d:  %s", {number, type});
            Add("          Source: %s, Direction: %s, Logic: %s, Lock: %s, Alarm: %s",
                {source, direction, ReportEntry(L::SetpointLogic(), s.Logic), lock, alarm});
            Add("       In-flight: %s, Hysteresis: %s", {Counts(v.Inflight), Counts(v.Hysteresis)});
        } else if (s.Type >= 4 && s.Type <= 8) {
            Add("   Setpoint %d:  %s,   Alarm: %s", {number, type, alarm});
        } else {
            Add("   Setpoint %d:  %s", {number, type});
            Add("          Source: %s, Direction: %s  Lock: %s, Alarm: %s", {source, direction, lock, alarm});
            // The Hysteresis field serves as the tolerance here; type 1 shows the same field under
            // its own name.
            Add("       In-flight: %s, Tolerance: %s", {Counts(v.Inflight), Counts(v.Hysteresis)});
        }
    }

    const TdataM90& r;
    const TReportPageTexts& page;
    const char separator;
    QList<QByteArray> lines;
};

} // namespace

QByteArray ReportEntry(const QList<QByteArray>& list, qint32 index)
{
    return L::EntryName(list, index);
}

// DirectZero and DirectSpan are held in steps of 0.0001 mV/V, so the default span of 20000 stands
// for 2.0000 mV/V.
TReportPageTexts PageTextsFor(const TdataM90& record)
{
    TReportPageTexts texts;
    texts.DirectZero = SettingsBindings::DirectMvvText(record.DirectZero);
    texts.DirectSpan = SettingsBindings::DirectMvvText(record.DirectSpan);
    texts.Buzzer = ReportEntry(L::Buzzer(), record.Buzzer);
    texts.Dhcp = ReportEntry(L::EthDhcp(), record.EthDhcp);
    return texts;
}

QList<QByteArray> BuildSettingsReport(const TdataM90& record, const TReportPageTexts& page, char separator)
{
    return TReportBuilder(record, page, separator).Build();
}
