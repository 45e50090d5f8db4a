/*
 * Describes, as one constant table, which record member each settings control shows and how: its
 * kind, list entries, limits and text length. The small builder functions fill the parts of a row
 * that its kind does not use, and the KX macros supply the accessors for reading and writing the
 * member. Callers walk the table through Bindings or look up a single control with Find. Serial
 * and setpoint rows exist once for all tabs, so their accessors need the selected tab as n, while
 * a Settings row carries its own element.
 */
#include "SettingsBindings.h"

#include "RecordFieldRef.h"

#include <QLocale>

namespace SettingsBindings
{
namespace
{

// KX_NUM and KX_TXT name a record member; n is the row's element, or the selected tab of
// a serial or setpoint row.
#define KX_LIST(list) [](int) -> const SettingsLists::Entries& { return SettingsLists::list(); }

// Stands in the half of a row that is not used: a text row has no number accessor and a number row
// no text accessor. Both pointers are null, so code using a row must go by its kind before calling
// one.
constexpr NumberRef kNoNumber{nullptr, nullptr};
constexpr TextRef kNoText{nullptr, nullptr};
constexpr Limits kNoLimits{0, 0, false};

// The argument is ignored; it is there so the function fits the entries pointer of a row, which
// the key lists also use. The list is built on the first call and lives as long as the program, so
// the returned reference stays valid.
const SettingsLists::Entries& DecimalPointPatterns(int)
{
    static const SettingsLists::Entries patterns = SettingsLists::DecimalPoint('.');
    return patterns;
}

const SettingsLists::Entries& Addresses(int)
{
    static const SettingsLists::Entries addresses = [] {
        SettingsLists::Entries list;
        // Entries run from 0 to 31 without gaps, so position and address agree: entry 7 reads "7".
        // Leaving one out would shift those after it.
        for (int a = 0; a <= 31; ++a)
            list.append(QByteArray::number(a));
        return list;
    }();
    return addresses;
}

// Element picks the array member a Settings row stands for. CBxPbut passes 3, so its accessor,
// called with n = 3, reaches KeyModes[3]; rows whose member is no array leave it at 0 and their
// accessor ignores n.
constexpr Binding List(const char* control, NumberRef ref, const SettingsLists::Entries& (*entries)(int),
                       int element = 0, Group group = Group::Settings)
{
    return {control, Kind::List, group, element, ref, kNoText, entries, kNoLimits, 0, false, false};
}

// The last value of the row is derived from the group: true for EdtFS1 on the Settings pages,
// false for EdtTarget, which belongs to the setpoint tabs. A new counts row gets it from its group
// argument and need not state it.
constexpr Binding Counts(const char* control, NumberRef ref, Limits limits, int maxLength = 0,
                         Group group = Group::Settings)
{
    return {control,
            Kind::Counts,
            group,
            0,
            ref,
            kNoText,
            nullptr,
            limits,
            maxLength,
            false,
            group == Group::Settings};
}

// The kind is passed in because several number formats share this shape: DirectMvv, Decimal and
// Whole. The group is fixed to Settings, so a number on a serial or setpoint tab cannot be built
// with it.
constexpr Binding Number(const char* control, Kind kind, NumberRef ref, int maxLength = 0,
                         Limits limits = kNoLimits)
{
    return {control, kind, Group::Settings, 0, ref, kNoText, nullptr, limits, maxLength, false, false};
}

// Like Number, but the member is reached through the text accessor. A maxLength of 0 is what rows
// without a stated length carry, such as the Ethernet addresses.
constexpr Binding Text(const char* control, Kind kind, TextRef ref, int maxLength = 0)
{
    return {control, kind, Group::Settings, 0, kNoNumber, ref, nullptr, kNoLimits, maxLength, false, false};
}

// Works on a copy and returns it, so it can wrap another builder inside the table: EdtCalWeight
// keeps the kind, limits and accessor that Counts gave it and differs in this flag alone.
constexpr Binding ShowOnly(Binding row)
{
    row.showOnly = true;
    return row;
}

// Element stays 0 and has no meaning here: n is the selected serial tab, which is known only when
// the row is used. With tab 2 selected, cbBaud reaches SerialPorts[2].Baud.
constexpr Binding SerialList(const char* control, NumberRef ref,
                             const SettingsLists::Entries& (*entries)(int))
{
    return List(control, ref, entries, 0, Group::Serial);
}

// Follows the same rule as SerialList, with n as the selected setpoint tab.
constexpr Binding SetpointList(const char* control, NumberRef ref,
                               const SettingsLists::Entries& (*entries)(int))
{
    return List(control, ref, entries, 0, Group::Setpoint);
}

// Shared by both full scale boxes, so a change here moves the bounds of the two ranges together.
constexpr Limits kFullScale{100, 999999, true};
// Used for the zero band and for a setpoint's hysteresis and inflight, none of which goes below
// zero; a setpoint's target may, and so has limits of its own.
constexpr Limits kCountsUp{0, 999999, true};

// Settings rows first, in the order the pages are taken.
const Binding kBindings[] = {
    List("CBxDP", KX_NUM(r.DecimalPoint), DecimalPointPatterns),
    List("CBxWeighMode", KX_NUM(r.WeighMode), KX_LIST(WeighMode)),
    List("CBxUnits", KX_NUM(r.Units), KX_LIST(Units)),
    {"CkBHiRes", Kind::Check, Group::Settings, 0, KX_NUM(r.HighResolution), kNoText, nullptr, kNoLimits, 0,
     false, false},
    // The limit of the additive tare is the full scale of the last range (edtAddTareExit).
    Counts("edtAddTare", KX_NUM(r.AddTareLimit), Limits{0, 999999, false}),
    Number("edtCalDirectZero", Kind::DirectMvv, KX_NUM(r.DirectZero)),
    Number("edtCalDirectSpan", Kind::DirectMvv, KX_NUM(r.DirectSpan)),
    Counts("EdtFS1", KX_NUM(r.FullScale1), kFullScale, 8),
    Counts("EdtFs2", KX_NUM(r.FullScale2), kFullScale, 8),
    List("CBxRes1", KX_NUM(r.Resolution1), KX_LIST(Resolution)),
    List("CBxRes2", KX_NUM(r.Resolution2), KX_LIST(Resolution)),
    {"cbxFilter", Kind::SyncFilter, Group::Settings, 0, KX_NUM(r.SyncFilter), kNoText, KX_LIST(SyncFilter),
     kNoLimits, 0, false, false},
    List("CBxMode", KX_NUM(r.OperatingMode), KX_LIST(OperatingMode)),
    List("CBxAvSetting", KX_NUM(r.Average), KX_LIST(Average)),
    List("CBxJitter", KX_NUM(r.AntiJitter), KX_LIST(AntiJitter)),
    List("CBxMotion", KX_NUM(r.Motion), KX_LIST(Motion)),
    List("CBxZTrac", KX_NUM(r.ZeroTracking), KX_LIST(ZeroTracking)),
    List("CBxZRange", KX_NUM(r.ZeroRange), KX_LIST(ZeroRange)),
    List("CBxAZero", KX_NUM(r.AutoZero), KX_LIST(AutoZero)),
    Counts("EdtZband", KX_NUM(r.ZeroBand), kCountsUp, 8),
    List("CBxZBut", KX_NUM(r.KeyModes[n]), SettingsLists::KeyModes, 0),
    List("CBxTbut", KX_NUM(r.KeyModes[n]), SettingsLists::KeyModes, 1),
    List("CBxGbut", KX_NUM(r.KeyModes[n]), SettingsLists::KeyModes, 2),
    List("CBxPbut", KX_NUM(r.KeyModes[n]), SettingsLists::KeyModes, 3),
    List("CBxFbut", KX_NUM(r.KeyModes[n]), SettingsLists::KeyModes, 4),
    List("cbFunctionKey", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 0),
    List("CBxRem1", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 1),
    List("CBxRem2", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 2),
    List("CBxRem3", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 3),
    List("CBxRem4", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 4),
    List("CBxRem5", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 5),
    List("CBxRem6", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 6),
    List("CBxRem7", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 7),
    List("CBxRem8", KX_NUM(r.KeyFunctions[n]), SettingsLists::KeyFunctions, 8),
    Text("EdtID", Kind::QuotedText, KX_TXT(r.UnitName), 15),
    List("cbAddress", KX_NUM(r.NetworkAddress), Addresses),
    List("cbEthDHCP", KX_NUM(r.EthDhcp), KX_LIST(EthDhcp)),
    Text("edtEthAddr", Kind::Address, KX_TXT(r.EthAddress)),
    Text("edtEthMask", Kind::Address, KX_TXT(r.EthMask)),
    Text("edtEthGW", Kind::Address, KX_TXT(r.EthGateway)),
    Text("edtEthDNS", Kind::Address, KX_TXT(r.EthDns1)),
    ShowOnly(Text("edtEthMAC", Kind::Mac, KX_TXT(r.EthMac))),
    Text("edtEthHostname", Kind::QuotedText, KX_TXT(r.EthHostname)),
    Number("edtSerial5Port", Kind::Decimal, KX_NUM(r.Serial5Port)),
    Number("edtSerial6Port", Kind::Decimal, KX_NUM(r.Serial6Port)),
    List("cbBuzEn", KX_NUM(r.Buzzer), KX_LIST(Buzzer)),
    List("CBxPMode", KX_NUM(r.PrintMode), KX_LIST(PrintMode)),
    // The indicator's own limits; the pages leave them to it.
    Number("EDtRows", Kind::Whole, KX_NUM(r.PrintRows), 2, Limits{0, 10, false}),
    Number("EdtCols", Kind::Whole, KX_NUM(r.PrintColumns), 2, Limits{0, 20, false}),
    Text("MemoHeader", Kind::Header, KX_TXT(r.HeaderLines[n])),
    Text("EdtPFmt", Kind::QuotedText, KX_TXT(r.PrintFormat), 100),
    List("CBxAType", KX_NUM(r.AutoType), KX_LIST(AutoType)),
    List("CBxASrc", KX_NUM(r.AutoSource), KX_LIST(AutoSource)),
    Text("EdtAFmt", Kind::QuotedText, KX_TXT(r.AutoFormat), 80),
    ShowOnly(Counts("EdtCalWeight", KX_NUM(r.CalWeight), Limits{10, 999999, true})),

    SerialList("cbSerialUse", KX_NUM(r.SerialPorts[n].Use), KX_LIST(PortUse)),
    SerialList("cbBaud", KX_NUM(r.SerialPorts[n].Baud), KX_LIST(Baud)),
    SerialList("cbParity", KX_NUM(r.SerialPorts[n].Parity), KX_LIST(Parity)),
    SerialList("cbDatabits", KX_NUM(r.SerialPorts[n].DataBits), KX_LIST(DataBits)),
    SerialList("cbStopbits", KX_NUM(r.SerialPorts[n].StopBits), KX_LIST(StopBits)),
    SerialList("cbTermEn", KX_NUM(r.SerialPorts[n].Termination), KX_LIST(Termination)),
    SerialList("cbDtrEn", KX_NUM(r.SerialPorts[n].Dtr), KX_LIST(Dtr)),
    SerialList("cbHardware", KX_NUM(r.SerialPorts[n].Hardware), KX_LIST(Hardware)),

    SetpointList("CBxSetpType", KX_NUM(r.Setpoints[n].Type), KX_LIST(SetpointType)),
    SetpointList("CBxSetpSrc", KX_NUM(r.Setpoints[n].Source), KX_LIST(SetpointSource)),
    SetpointList("CBxSetpDirn", KX_NUM(r.Setpoints[n].Direction), KX_LIST(SetpointDirection)),
    SetpointList("CBxSetpLogic", KX_NUM(r.Setpoints[n].Logic), KX_LIST(SetpointLogic)),
    SetpointList("CbxSetpLock", KX_NUM(r.Setpoints[n].Lock), KX_LIST(SetpointLock)),
    SetpointList("CBxSetpAlarm", KX_NUM(r.Setpoints[n].Alarm), KX_LIST(SetpointAlarm)),
    Counts("EdtTarget", KX_NUM(r.SetpointValues[n].Target), Limits{-99999, 999999, true}, 0, Group::Setpoint),
    Counts("EdtTol", KX_NUM(r.SetpointValues[n].Hysteresis), kCountsUp, 0, Group::Setpoint),
    Counts("EdtFlight", KX_NUM(r.SetpointValues[n].Inflight), kCountsUp, 0, Group::Setpoint),
};

#undef KX_NUM
#undef KX_TXT
#undef KX_LIST

} // namespace

// The span points at the constant table itself, so it stays valid for the whole run and keeps the
// table's order.
std::span<const Binding> Bindings()
{
    return kBindings;
}

// The comparison is exact, including case, and the table's spelling is not uniform: CbxSetpLock is
// found, CBxSetpLock is not. The result points into the table, so the caller must not delete it,
// and is null for a control without a row.
const Binding* Find(const QByteArray& control)
{
    for (const Binding& row : kBindings)
        if (control == row.control)
            return &row;
    return nullptr;
}

// A control without a row counts as no counts box. EDtRows also gives false, because whole numbers
// have a kind of their own.
bool IsCountsBox(const QByteArray& control)
{
    const Binding* row = Find(control);
    return row && row->kind == Kind::Counts;
}

QByteArray DirectMvvText(qint32 value)
{
    // The decimal sign follows the system's locale, but grouping is turned off: 12345678 would
    // otherwise come out as 1,234.5678 in an English locale.
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The record holds ten-thousandths, so four decimals show the value without loss: 12345 gives
    // 1.2345, or 1,2345 where the locale has a decimal comma, and 5 gives 0.0005.
    return locale.toString(value / 10000.0, 'f', 4).toLatin1();
}

} // namespace SettingsBindings
