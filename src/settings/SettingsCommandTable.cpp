/*
 * Describes the indicator's settings commands as constant data, which other code walks to query,
 * read back and write settings. Each field array ties positions in a command line to accessors on
 * the settings record, kCommands gathers those arrays with their query and prefix forms, and
 * kWriteOrder points back into kCommands. The Row enumeration links the two, so its order and that
 * of kCommands must match. The three functions at the end hand out views of these tables, which
 * live as long as the program.
 */
#include "SettingsCommandTable.h"

#include "CommandTable.h"
#include "RecordFieldRef.h"

namespace SettingsCommandTable
{
namespace
{

// Leaves the text accessors null, which is what makes isText() false. The limits apply to the
// value on the wire, before the offset is removed: field 3 of kIad1 takes 1 to 7 with offset 1, so
// the record holds 0 to 6.
constexpr Field Num(int index, qint32 min, qint32 max, NumberRef ref, qint32 offset = 0,
                    Direction direction = Direction::Both)
{
    return Field{index, min, max, offset, direction, ref, TextRef{nullptr, nullptr}};
}

// Here the limits are text lengths and the offset is 0. The number accessors stay null, so callers
// must check isText() before they call through either pair.
constexpr Field Txt(int index, qint32 minLength, qint32 maxLength, TextRef ref,
                    Direction direction = Direction::Both)
{
    return Field{index, minLength, maxLength, 0, direction, NumberRef{nullptr, nullptr}, ref};
}

// A field of the unit's identity.
constexpr Field Id(Field field)
{
    // The field is passed by value, so the flag lands on the copy that is returned and Id can wrap
    // Num or Txt inside a constant table.
    field.identity = true;
    return field;
}

constexpr auto RO = Direction::ReadOnly;
constexpr auto WO = Direction::WriteOnly;

// The IDN reply carries the serial number and version behind the unit name; the command
// carries only the name.
constexpr Field kIdn[] = {Id(Txt(0, 0, 10, KX_TXT(r.UnitName))), Txt(1, 1, 10, KX_TXT(r.UnitSerial), RO),
                          Txt(2, 1, 6, KX_TXT(r.UnitVersion), RO)};
constexpr Field kAdr[] = {Id(Num(0, 0, 31, KX_NUM(r.NetworkAddress)))};
// The indices start at 1 because field 0 carries the range number, as it does for every command
// marked kSelected.
constexpr Field kIad1[] = {Num(1, 0, 999999, KX_NUM(r.FullScale1)), Num(2, 0, 5, KX_NUM(r.DecimalPoint)),
                           Num(3, 1, 7, KX_NUM(r.Resolution1), 1), Num(4, 0, 1, KX_NUM(r.HighResolution)),
                           Num(5, 0, 999999, KX_NUM(r.AddTareLimit))};
// Range 2 repeats the shared settings of range 1 when written; only range 1's are read.
constexpr Field kIad2[] = {
    Num(1, 0, 999999, KX_NUM(r.FullScale2)), Num(2, 0, 5, KX_NUM(r.DecimalPoint), 0, WO),
    Num(3, 1, 7, KX_NUM(r.Resolution2), 1), Num(4, 0, 1, KX_NUM(r.HighResolution), 0, WO),
    Num(5, 0, 999999, KX_NUM(r.AddTareLimit), 0, WO)};
constexpr Field kWmd[] = {Num(0, 1, 4, KX_NUM(r.WeighMode), 1), Num(1, 0, 1, KX_NUM(r.OperatingMode))};
constexpr Field kEnu[] = {Num(0, 0, 4, KX_NUM(r.Units))};
// No offset here: the record holds the same number as the wire, not a list index.
constexpr Field kIcr[] = {Num(0, 10, 100, KX_NUM(r.SyncFilter))};
// The keys are numbered from 0, so n indexes the record directly. Ports, setpoints, header lines
// and linearisation points count from 1 and use n - 1.
constexpr Field kLbt[] = {Num(1, 0, 2, KX_NUM(r.KeyModes[n]))};
constexpr Field kMtd[] = {Num(0, 0, 12, KX_NUM(r.Motion))};
constexpr Field kZst[] = {Num(0, 0, 1, KX_NUM(r.AutoZero)), Num(1, 0, 12, KX_NUM(r.ZeroTracking)),
                          Num(2, 1, 4, KX_NUM(r.ZeroRange), 1), Num(3, 0, 999999, KX_NUM(r.ZeroBand))};
constexpr Field kCwt[] = {Num(0, 0, 999999, KX_NUM(r.CalWeight))};
constexpr Field kLdw[] = {Num(0, -32000, 32000, KX_NUM(r.DirectZero), 0, RO)};
constexpr Field kLwt[] = {Num(0, -32000, 32000, KX_NUM(r.DirectSpan), 0, RO)};
// The indicator counts its ports from 1; the record from 0.
constexpr Field kWfp[] = {Num(0, 1, 9999,
                              NumberRef{[](const TdataM90& r, int) { return r.ProtectedPort(); },
                                        [](TdataM90& r, int, qint32 v) { r.SetProtectedPort(v); }},
                              1, RO)};
constexpr Field kAsf[] = {Num(0, 0, 14, KX_NUM(r.Average)), Num(1, 0, 2, KX_NUM(r.AntiJitter))};
// The network identity; the DNS servers are the site's, shared by its units. The MAC address
// is the unit's own and never changes by a write.
constexpr Field kEth[] = {Id(Num(0, 0, 1, KX_NUM(r.EthDhcp))),  Id(Txt(1, 7, 15, KX_TXT(r.EthAddress))),
                          Id(Txt(2, 7, 15, KX_TXT(r.EthMask))), Id(Txt(3, 7, 15, KX_TXT(r.EthGateway))),
                          Txt(4, 7, 15, KX_TXT(r.EthDns1)),     Txt(5, 7, 15, KX_TXT(r.EthDns2)),
                          Id(Txt(6, 7, 23, KX_TXT(r.EthMac))),  Id(Txt(7, 0, 64, KX_TXT(r.EthHostname)))};
constexpr Field kBuz[] = {Num(0, 0, 1, KX_NUM(r.Buzzer))};
// n runs from 1 to 4 and selects SerialPorts[0] to SerialPorts[3]. The offsets turn wire values
// into numbers counted from 0: data bits 7 or 8 become 0 or 1, and baud codes 1 to 10 become 0 to
// 9.
constexpr Field kBdxSerial[] = {Num(1, 0, 7, KX_NUM(r.SerialPorts[n - 1].Use)),
                                Num(2, 1, 10, KX_NUM(r.SerialPorts[n - 1].Baud), 1),
                                Num(3, 0, 2, KX_NUM(r.SerialPorts[n - 1].Parity)),
                                Num(4, 7, 8, KX_NUM(r.SerialPorts[n - 1].DataBits), 7),
                                Num(5, 1, 2, KX_NUM(r.SerialPorts[n - 1].StopBits), 1),
                                Num(6, 0, 1, KX_NUM(r.SerialPorts[n - 1].Termination)),
                                Num(7, 0, 1, KX_NUM(r.SerialPorts[n - 1].Dtr)),
                                Num(8, 0, 1, KX_NUM(r.SerialPorts[n - 1].Hardware))};
// The network channels leave the serial fields empty and carry their TCP port last.
constexpr Field kBdxNetwork[] = {Num(9, 0, 65535, KX_NUM(n == 5 ? r.Serial5Port : r.Serial6Port))};
constexpr Field kPft[] = {Txt(0, 0, 100, KX_TXT(r.PrintFormat))};
constexpr Field kPst[] = {Txt(1, 0, 30, KX_TXT(r.HeaderLines[n - 1]))};
constexpr Field kPrs[] = {Num(1, 1, 8, KX_NUM(r.PrintMode), 1), Num(2, 1, 6, KX_NUM(r.AutoType), 1),
                          Num(3, 0, 20, KX_NUM(r.PrintColumns)), Num(4, 0, 10, KX_NUM(r.PrintRows)),
                          Num(5, 1, 4, KX_NUM(r.AutoSource), 1)};
constexpr Field kAft[] = {Txt(0, 0, 20, KX_TXT(r.AutoFormat))};
constexpr Field kRbt[] = {Num(1, 0, 21, KX_NUM(r.KeyFunctions[n]))};
constexpr Field kLic[] = {Num(1, -150, 150, KX_NUM(r.LinPercent[n - 1]), 0, RO),
                          Num(2, -99999, 999999, KX_NUM(r.LinWeight[n - 1]), 0, RO)};
// One command fills two arrays of the record, Setpoints for the choices and SetpointValues for the
// weights, both at n - 1. Only the target may be negative.
constexpr Field kLiv[] = {Num(1, 0, 50, KX_NUM(r.Setpoints[n - 1].Type)),
                          Num(2, 1, 2, KX_NUM(r.Setpoints[n - 1].Source), 1),
                          Num(3, 1, 2, KX_NUM(r.Setpoints[n - 1].Direction), 1),
                          Num(4, -99999, 999999, KX_NUM(r.SetpointValues[n - 1].Target)),
                          Num(5, 0, 999999, KX_NUM(r.SetpointValues[n - 1].Inflight)),
                          Num(6, 0, 999999, KX_NUM(r.SetpointValues[n - 1].Hysteresis)),
                          Num(7, 1, 2, KX_NUM(r.Setpoints[n - 1].Logic), 1),
                          Num(8, 0, 1, KX_NUM(r.Setpoints[n - 1].Lock)),
                          Num(9, 0, 4, KX_NUM(r.Setpoints[n - 1].Alarm))};

#undef KX_NUM
#undef KX_TXT

// The mnemonics are those of the indicator's command table.
using C = kx::Cmd;
// Taking the mnemonic from the command enumeration keeps its spelling in one place; constexpr lets
// the tables below be built from it.
constexpr const char* M(C cmd)
{
    return kx::MnemonicOf(cmd);
}

// Names for the two positional flags in kCommands: kSelected or kPlain fills selected, kBuild or
// kFull fills buildSet. All four are plain bools, so the compiler accepts them in the wrong
// column.
constexpr bool kBuild = true;
constexpr bool kFull = false;
constexpr bool kSelected = true;
constexpr bool kPlain = false;

// Rows in query order; the enumeration names them for the write order.
enum Row {
    // Each enumerator is the index of its row in kCommands. IAD and BDX have two rows each because
    // the fields they carry depend on n.
    IDN,
    ADR,
    IAD1,
    IAD2,
    WMD,
    ENU,
    ICR,
    LBT,
    MTD,
    ZST,
    CWT,
    LDW,
    LWT,
    WFP,
    ASF,
    ETH,
    BUZ,
    BDX_SERIAL,
    BDX_NETWORK,
    PFT,
    PST,
    PRS,
    AFT,
    RBT,
    LIC,
    LIV,
    RowCount
};

// A new row needs its enumerator at the same position in Row, or kWriteOrder will point at the
// wrong command. A selected row stands for one line per n: the LBT row covers 0 to 4, five
// queries, and its prefix for n = 3 is the mnemonic followed by "3,". Keep the kBuild rows ahead
// of the kFull rows.
constexpr Command kCommands[] = {
    {M(C::IDN), "?", "", kPlain, 0, 0, kBuild, false, kIdn},
    {M(C::ADR), "?", "", kPlain, 0, 0, kBuild, false, kAdr},
    {M(C::IAD), "?%d", "", kSelected, 1, 1, kBuild, false, kIad1},
    {M(C::IAD), "?%d", "", kSelected, 2, 2, kBuild, false, kIad2},
    {M(C::WMD), "?", "", kPlain, 0, 0, kBuild, false, kWmd},
    {M(C::ENU), "?", "", kPlain, 0, 0, kBuild, false, kEnu},
    {M(C::ICR), "?", "", kPlain, 0, 0, kBuild, false, kIcr},
    {M(C::LBT), "?%d", "%d,", kSelected, 0, 4, kBuild, false, kLbt},
    {M(C::MTD), "?", "", kPlain, 0, 0, kBuild, false, kMtd},
    {M(C::ZST), "?", "", kPlain, 0, 0, kBuild, false, kZst},
    {M(C::CWT), "?", "", kPlain, 0, 0, kBuild, false, kCwt},
    {M(C::LDW), "?1", "", kPlain, 0, 0, kBuild, false, kLdw},
    {M(C::LWT), "?1", "", kPlain, 0, 0, kBuild, false, kLwt},
    {M(C::WFP), "?", "", kPlain, 0, 0, kBuild, false, kWfp},
    {M(C::ASF), "?", "", kPlain, 0, 0, kFull, false, kAsf},
    {M(C::ETH), "?", "", kPlain, 0, 0, kFull, false, kEth},
    {M(C::BUZ), "?", "", kPlain, 0, 0, kFull, false, kBuz},
    {M(C::BDX), "?%d", "", kSelected, 1, 4, kFull, false, kBdxSerial},
    {M(C::BDX), "?%d", "", kSelected, 5, 6, kFull, false, kBdxNetwork},
    {M(C::PFT), "?", "", kPlain, 0, 0, kFull, false, kPft},
    {M(C::PST), "?%d", "%d,", kSelected, 1, 6, kFull, false, kPst},
    {M(C::PRS), "?", "", kPlain, 0, 0, kFull, false, kPrs},
    {M(C::AFT), "?", "", kPlain, 0, 0, kFull, false, kAft},
    {M(C::RBT), "?%d", "%d,", kSelected, 0, 8, kFull, false, kRbt},
    // A linearisation point is only meaningful with both its percentage and its weight.
    {M(C::LIC), "?%d", "%d,", kSelected, 1, 5, kFull, true, kLic},
    {M(C::LIV), "?%d", "", kSelected, 1, 8, kFull, false, kLiv},
};
// Catches a row or enumerator added on one side only. Two rows in swapped order still pass.
static_assert(std::size(kCommands) == RowCount);

// The auto format goes out a second time after the print settings: written settings and
// settings files keep this order.
constexpr const Command* kWriteOrder[] = {
    &kCommands[IDN],        &kCommands[ADR],         &kCommands[IAD1], &kCommands[IAD2], &kCommands[CWT],
    &kCommands[WMD],        &kCommands[ENU],         &kCommands[ICR],  &kCommands[ASF],  &kCommands[LBT],
    &kCommands[MTD],        &kCommands[PFT],         &kCommands[AFT],  &kCommands[PST],  &kCommands[PRS],
    &kCommands[AFT],        &kCommands[ZST],         &kCommands[RBT],  &kCommands[BUZ],  &kCommands[ETH],
    &kCommands[BDX_SERIAL], &kCommands[BDX_NETWORK], &kCommands[LIV]};

// Listed by mnemonic, so the one IAD entry covers both ranges. This is not the buildSet flag: IDN
// and ADR, for example, are queried in a build read but are not in this group.
constexpr const char* kBuildGroup[] = {M(C::CWT), M(C::ENU), M(C::IAD), M(C::ICR),
                                       M(C::LBT), M(C::MTD), M(C::WMD), M(C::ZST)};

} // namespace

std::span<const Command> Commands()
{
    return kCommands;
}

// LDW, LWT, WFP and LIC are left out, as all their fields are read only. The AFT row appears
// twice, so 23 entries stand for 22 different rows, and a caller must not assume that each entry
// is unique.
std::span<const Command* const> WriteOrder()
{
    return kWriteOrder;
}

std::span<const char* const> BuildGroup()
{
    return kBuildGroup;
}

} // namespace SettingsCommandTable
