/*
 * Turns a setting command into the page and captions shown in messages. SettingName identifies the
 * command, takes the number after its mnemonic, tries the commands whose wording depends on that
 * number, then the kNames table, and at last falls back to the command's own name.
 */
#include "SettingNames.h"

#include "CommandTable.h"
#include "TransactResult.h"

#include <array>

namespace SettingNames
{
namespace
{

struct TName {
    kx::Cmd cmd;
    const char* name; // "%1" stands for the number in field 0
};

// Holds one fixed wording per command. IAD, LBT, RBT and BDX are left out because SettingName
// words them by their number.
constexpr TName kNames[] = {
    {kx::Cmd::IDN, "Serial: Unit name"},
    {kx::Cmd::ADR, "Serial: Address"},
    {kx::Cmd::CWT, "Calibration: Span Weight"},
    {kx::Cmd::WMD, "Build: Weighing Mode, Option: Mode"},
    {kx::Cmd::ENU, "Build: Units"},
    {kx::Cmd::ICR, "Build: Sync Filter"},
    {kx::Cmd::ASF, "Option: Filter, Anti-Jitter"},
    {kx::Cmd::MTD, "Option: Motion"},
    {kx::Cmd::ZST, "Option: Auto-Zero, Zero Tracking, Zero Range, Zero Band"},
    {kx::Cmd::PFT, "Serial: Custom Print Format"},
    {kx::Cmd::AFT, "Serial: Custom Auto Format"},
    {kx::Cmd::PST, "Serial: Header line %1"},
    {kx::Cmd::PRS, "Serial: Printer Mode, Rows, Columns, Auto Type, Auto Source"},
    {kx::Cmd::BUZ, "Special: Buzzer Enable"},
    {kx::Cmd::ETH, "Ethernet: DHCP, IP Address, Mask, Gateway, DNS, Hostname"},
    {kx::Cmd::LIV, "Setpoint: Setpoint %1"},
    {kx::Cmd::LDW, "Calibration: Direct zero (mV/V)"},
    {kx::Cmd::LWT, "Calibration: Direct span (mV/V)"},
    {kx::Cmd::LIC, "Calibration: Linearisation point %1"},
    {kx::Cmd::WFP, "Serial: port of this connection"},
};

// The position is the number in an LBT command: LBT2 is the Gross/Net key.
constexpr std::array<const char*, 5> kKeys{"Zero", "Tare", "Gross/Net", "Print", "Function"};

// The number a selected command carries after its mnemonic, or -1.
int SelectedNumber(const QByteArray& command)
{
    // Digits are taken from the fourth character up to the first other one: PST2,"ABC" gives 2.
    // ENU? has no digit there, so the conversion of the empty text fails and the result is -1, as
    // it is for a number too large for an int.
    qsizetype end = 3;
    while (end < command.size() && command[end] >= '0' && command[end] <= '9')
        ++end;
    bool ok = false;
    const int n = command.mid(3, end - 3).toInt(&ok);
    return ok ? n : -1;
}

} // namespace

QString SettingName(const QByteArray& command)
{
    const std::optional<kx::Cmd> cmd = kx::CommandOf(command);
    if (!cmd)
        return QString::fromLatin1(kx::CommandName(command));
    const int n = SelectedNumber(command);
    using enum kx::Cmd;
    // Both places marked %1 take the same number, so IAD2 names Full Scale 2 and Resolution 2.
    if (*cmd == IAD && (n == 1 || n == 2))
        return QStringLiteral("Build: Full Scale %1, Resolution %1, Decimal Point, High Resolution, "
                              "Additive Tare Limit")
            .arg(n);
    // The lower bound matters: -1, for no number, would otherwise become a huge index after the
    // cast.
    if (*cmd == LBT && n >= 0 && n < int(kKeys.size()))
        return QStringLiteral("Special: %1 key").arg(QLatin1String(kKeys[std::size_t(n)]));
    if (*cmd == RBT && n == 0)
        return QStringLiteral("Special: Function");
    if (*cmd == RBT && n > 0)
        return QStringLiteral("Special: Remote %1").arg(n);
    // BDX numbers are split over two pages: 1 to 4 are on the Serial page, 5 and 6 are Ethernet
    // ports. Another number matches neither test, has no row in kNames and ends at the mnemonic.
    if (*cmd == BDX && n >= 1 && n <= 4)
        return QStringLiteral("Serial: Serial %1").arg(n);
    if (*cmd == BDX && (n == 5 || n == 6))
        return QStringLiteral("Ethernet: Serial %1 Port").arg(n);
    for (const TName& name : kNames)
        if (*cmd == name.cmd) {
            QString text = QLatin1String(name.name);
            // The number is filled in only where the name has a place for it; Qt warns about arg()
            // on a text without a marker.
            return text.contains(QLatin1String("%1")) ? text.arg(n) : text;
        }
    return QString::fromLatin1(kx::CommandName(command));
}

} // namespace SettingNames
