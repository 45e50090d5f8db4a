/*
 * Lists the settings that differ between two records, worded as the settings pages show them.
 * kRows gives the page, caption and order, while the binding of each control supplies the
 * accessors and the way its value is shown. TComparer walks the rows, compares the raw record
 * values and formats only those that differ. WithFileLines builds the record a file would lead to,
 * ready to be compared with its base.
 */
#include "SettingsDiff.h"

#include "SettingsBindings.h"
#include "SettingsLists.h"
#include "SettingsRecord.h"
#include "ValueText.h"

#include <vector>

namespace
{

using SettingsBindings::Binding;
using SettingsBindings::Group;
using SettingsBindings::Kind;

// One setting as a page shows it: the control that shows it, its caption ("%1" is the port,
// setpoint or line number) and how many of it there are (ports, setpoints, header lines).
struct TRow {
    // Rows that share both page and count and stand next to each other are walked as one block, so
    // page and count decide the order of the result as well as its wording.
    const char* page;
    const char* control;
    const char* caption;
    int count = 1;
};

// In the order of the pages and, on each, of its controls.
constexpr TRow kRows[] = {
    {"Calibration", "EdtCalWeight", "Span Weight"},

    {"Build", "CBxDP", "Decimal Point"},
    {"Build", "CBxWeighMode", "Weighing Mode"},
    {"Build", "CBxUnits", "Units"},
    {"Build", "cbxFilter", "Sync Filter"},
    {"Build", "EdtFS1", "Full Scale 1"},
    {"Build", "CBxRes1", "Resolution 1"},
    {"Build", "EdtFs2", "Full Scale 2"},
    {"Build", "CBxRes2", "Resolution 2"},
    {"Build", "edtAddTare", "Additive Tare Limit"},
    {"Build", "CkBHiRes", "High Resolution"},

    {"Option", "CBxMode", "Operating Mode"},
    {"Option", "CBxAvSetting", "Filter"},
    {"Option", "CBxJitter", "Anti-Jitter"},
    {"Option", "CBxMotion", "Motion"},
    {"Option", "CBxZTrac", "Zero Tracking"},
    {"Option", "CBxZRange", "Zero Range"},
    {"Option", "CBxAZero", "Auto-Zero"},
    {"Option", "EdtZband", "Zero Band"},

    {"Special", "CBxZBut", "Zero key"},
    {"Special", "CBxTbut", "Tare key"},
    {"Special", "CBxGbut", "Gross/Net key"},
    {"Special", "CBxPbut", "Print key"},
    {"Special", "CBxFbut", "Function key"},
    {"Special", "cbFunctionKey", "Function"},
    {"Special", "cbBuzEn", "Buzzer Enable"},
    {"Special", "CBxRem1", "Remote 1"},
    {"Special", "CBxRem2", "Remote 2"},
    {"Special", "CBxRem3", "Remote 3"},
    {"Special", "CBxRem4", "Remote 4"},
    {"Special", "CBxRem5", "Remote 5"},
    {"Special", "CBxRem6", "Remote 6"},
    {"Special", "CBxRem7", "Remote 7"},
    {"Special", "CBxRem8", "Remote 8"},

    // The serial rows are walked port by port (see Compare).
    {"Serial", "cbSerialUse", "Serial %1 Use", 4},
    {"Serial", "cbBaud", "Serial %1 Baud Rate", 4},
    {"Serial", "cbParity", "Serial %1 Parity", 4},
    {"Serial", "cbDatabits", "Serial %1 Data Bits", 4},
    {"Serial", "cbStopbits", "Serial %1 Stop Bits", 4},
    {"Serial", "cbTermEn", "Serial %1 Termination", 4},
    {"Serial", "cbDtrEn", "Serial %1 DTR", 4},
    {"Serial", "cbHardware", "Serial %1 Hardware", 4},
    {"Serial", "cbAddress", "Address"},
    {"Serial", "EdtID", "Unit name"},
    {"Serial", "CBxPMode", "Printer Mode"},
    {"Serial", "EDtRows", "Printer Rows"},
    {"Serial", "EdtCols", "Printer Columns"},
    {"Serial", "MemoHeader", "Header line %1", 6},
    {"Serial", "EdtPFmt", "Custom Print Format"},
    {"Serial", "CBxAType", "Auto Type"},
    {"Serial", "CBxASrc", "Auto Source"},
    {"Serial", "EdtAFmt", "Custom Auto Format"},

    {"Ethernet", "edtSerial5Port", "Serial 5 Port"},
    {"Ethernet", "edtSerial6Port", "Serial 6 Port"},
    {"Ethernet", "cbEthDHCP", "DHCP"},
    {"Ethernet", "edtEthAddr", "IP Address"},
    {"Ethernet", "edtEthMask", "Mask"},
    {"Ethernet", "edtEthGW", "Gateway"},
    {"Ethernet", "edtEthDNS", "DNS"},
    {"Ethernet", "edtEthHostname", "Hostname"},

    // Likewise setpoint by setpoint.
    {"Setpoint", "CBxSetpType", "Setpoint %1 Type", 8},
    {"Setpoint", "CBxSetpSrc", "Setpoint %1 Source", 8},
    {"Setpoint", "CBxSetpDirn", "Setpoint %1 Direction", 8},
    {"Setpoint", "CBxSetpLogic", "Setpoint %1 Logic", 8},
    {"Setpoint", "CbxSetpLock", "Setpoint %1 Lock", 8},
    {"Setpoint", "CBxSetpAlarm", "Setpoint %1 Alarm", 8},
    {"Setpoint", "EdtTarget", "Setpoint %1 Target", 8},
    {"Setpoint", "EdtTol", "Setpoint %1 Hysteresis", 8},
    {"Setpoint", "EdtFlight", "Setpoint %1 Inflight", 8},
};

// The quotes make an empty text or a trailing space visible in the list.
QString Quoted(const QByteArray& text)
{
    return QLatin1Char('"') + QString::fromLatin1(text) + QLatin1Char('"');
}

// The binding of every row, looked up once.
const Binding* BindingOf(const TRow& row)
{
    // Built on the first call and kept. A control that Find does not know keeps its place as
    // nullptr, so positions still match kRows.
    static const std::vector<const Binding*> bindings = [] {
        std::vector<const Binding*> all;
        for (const TRow& r : kRows)
            all.push_back(SettingsBindings::Find(r.control));
        return all;
    }();
    // The position comes from the row's address, so row must be a reference to an element of kRows
    // itself; a copy would give a meaningless index.
    return bindings[std::size_t(&row - kRows)];
}

// Meant for a single Compare call: the changes pile up in FChanges, and a second call would add
// them again.
class TComparer
{
public:
    TComparer(const TdataM90& before, const TdataM90& after, char separator)
        : FBefore(before), FAfter(after), FSeparator(separator)
    {
    }

    QList<TSettingChange> Compare()
    {
        // Rows with a count repeat as a block: every row of port 1, then of port 2 ...
        for (qsizetype i = 0; i < qsizetype(std::size(kRows));) {
            // Finds the end of the block that starts at i. A row with count 1 is a block of its
            // own. The eight serial rows with count 4 form one block, walked four times for 32
            // comparisons; the header line row, with count 6, stands alone among its neighbours.
            // The page goes through QByteArray so that the text is compared and not the pointer.
            qsizetype end = i + 1;
            while (kRows[i].count > 1 && end < qsizetype(std::size(kRows)) &&
                   kRows[end].count == kRows[i].count && QByteArray(kRows[end].page) == kRows[i].page)
                ++end;
            // The number is the outer loop, which keeps all settings of one port or setpoint
            // together.
            for (int n = 0; n < kRows[i].count; ++n)
                for (qsizetype r = i; r < end; ++r) {
                    CompareRow(kRows[r], n);
                    // The second DNS server goes with the first in the ETH command, and no
                    // page shows it.
                    if (QByteArray(kRows[r].control) == "edtEthDNS" && FBefore.EthDns2 != FAfter.EthDns2)
                        FChanges.append({QLatin1String(kRows[r].page), QStringLiteral("DNS 2"),
                                         QString::fromLatin1(FBefore.EthDns2),
                                         QString::fromLatin1(FAfter.EthDns2)});
                }
            i = end;
        }
        return FChanges;
    }

private:
    void CompareRow(const TRow& row, int n)
    {
        // A row without a binding is skipped silently, so the control names in kRows must match
        // those of the binding table exactly.
        const Binding* binding = BindingOf(row);
        if (!binding)
            return;
        // A single settings row uses the key or input number stored in its binding. Repeated rows,
        // and all serial and setpoint rows, pass n counted from 0, unlike the command table, whose
        // ports and setpoints count from 1.
        const int element = binding->group == Group::Settings && row.count == 1 ? binding->element : n;
        // The raw values decide, not the text shown. If only the decimal point changes, a full
        // scale of 10000 counts gives no entry of its own, though the page would show it
        // differently.
        const bool text = binding->text.get != nullptr;
        if (text ? binding->text.get(FBefore, element) == binding->text.get(FAfter, element)
                 : binding->number.get(FBefore, element) == binding->number.get(FAfter, element))
            return;
        QString caption = QLatin1String(row.caption);
        // Only repeated rows have a place for the number; it is shown from 1, so n = 0 gives
        // "Serial 1 Use".
        if (caption.contains(QLatin1String("%1")))
            caption = caption.arg(n + 1);
        FChanges.append({QLatin1String(row.page), caption, Value(*binding, element, FBefore),
                         Value(*binding, element, FAfter)});
    }

    // Formats one side of a change. Everything that depends on the record is taken from r, so the
    // two sides may use different decimal points.
    QString Value(const Binding& binding, int element, const TdataM90& r) const
    {
        if (binding.text.get) {
            const QByteArray& text = binding.text.get(r, element);
            return binding.kind == Kind::Address ? QString::fromLatin1(text) : Quoted(text);
        }
        const qint32 value = binding.number.get(r, element);
        switch (binding.kind) {
        case Kind::List: {
            // The decimal point list depends on the separator, which a binding's list function
            // cannot receive, so this one control is recognised by name.
            const SettingsLists::Entries entries = QByteArray(binding.control) == "CBxDP"
                                                       ? SettingsLists::DecimalPoint(FSeparator)
                                                       : binding.entries(element);
            return QString::fromLatin1(SettingsLists::EntryName(entries, value)).trimmed();
        }
        case Kind::SyncFilter: {
            // indexOf gives -1 for a frequency that is not offered. The number itself is then
            // shown, where the page would show "50", so the list tells what the record really
            // holds.
            const qsizetype at = SettingsLists::SyncFilterValues().indexOf(value);
            const QByteArray hz = at >= 0 ? SettingsLists::Entry(SettingsLists::SyncFilter(), qint32(at))
                                          : QByteArray::number(value);
            return QString::fromLatin1(hz) + QStringLiteral(" Hz");
        }
        case Kind::Check:
            return value ? QStringLiteral("on") : QStringLiteral("off");
        case Kind::Counts:
            return QString::fromLatin1(CountsToText(value, r.DecimalPoint, FSeparator));
        // The remaining number kinds are shown as plain integers, without a decimal point.
        default:
            return QString::number(value);
        }
    }

    // Both records are held by reference and must outlive the comparer.
    const TdataM90& FBefore;
    const TdataM90& FAfter;
    const char FSeparator;
    QList<TSettingChange> FChanges;
};

} // namespace

QString TSettingChange::Text() const
{
    return setting + QStringLiteral(": ") + before + QStringLiteral(" -> ") + after;
}

// The comparer is a temporary, and the changes own their strings, so the result stays valid after
// both records are gone.
QList<TSettingChange> CompareSettings(const TdataM90& before, const TdataM90& after, char separator)
{
    return TComparer(before, after, separator).Compare();
}

// Works on a copy, so base stays unchanged and can serve as the before side of CompareSettings.
TdataM90 WithFileLines(const TdataM90& base, const QList<QByteArray>& lines)
{
    TdataM90 record = base;
    record.ApplyLines(lines);
    return record;
}
