#include "SettingNames.h"

#include "TransactResult.h"

#include <array>

namespace SettingNames
{
namespace
{

struct TName {
    const char* mnemonic;
    const char* name; // "%1" stands for the number in field 0
};

constexpr TName kNames[] = {
    {"IDN", "Serial: Unit name"},
    {"ADR", "Serial: Address"},
    {"CWT", "Calibration: Span Weight"},
    {"WMD", "Build: Weighing Mode, Option: Mode"},
    {"ENU", "Build: Units"},
    {"ICR", "Build: Sync Filter"},
    {"ASF", "Option: Filter, Anti-Jitter"},
    {"MTD", "Option: Motion"},
    {"ZST", "Option: Auto-Zero, Zero Tracking, Zero Range, Zero Band"},
    {"PFT", "Serial: Custom Print Format"},
    {"AFT", "Serial: Custom Auto Format"},
    {"PST", "Serial: Header line %1"},
    {"PRS", "Serial: Printer Mode, Rows, Columns, Auto Type, Auto Source"},
    {"BUZ", "Special: Buzzer Enable"},
    {"ETH", "Ethernet: DHCP, IP Address, Mask, Gateway, DNS, Hostname"},
    {"LIV", "Setpoint: Setpoint %1"},
    {"LDW", "Calibration: Direct zero (mV/V)"},
    {"LWT", "Calibration: Direct span (mV/V)"},
    {"LIC", "Calibration: Linearisation point %1"},
    {"WFP", "Serial: port of this connection"},
};

constexpr std::array<const char*, 5> kKeys{"Zero", "Tare", "Gross/Net", "Print", "Function"};

// The number a selected command carries after its mnemonic, or -1.
int SelectedNumber(const QByteArray& command)
{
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
    const QByteArray mnemonic = command.left(3);
    const int n = SelectedNumber(command);
    if (mnemonic == "IAD" && (n == 1 || n == 2))
        return QStringLiteral("Build: Full Scale %1, Resolution %1, Decimal Point, High Resolution, "
                              "Additive Tare Limit")
            .arg(n);
    if (mnemonic == "LBT" && n >= 0 && n < int(kKeys.size()))
        return QStringLiteral("Special: %1 key").arg(QLatin1String(kKeys[std::size_t(n)]));
    if (mnemonic == "RBT" && n == 0)
        return QStringLiteral("Special: Function");
    if (mnemonic == "RBT" && n > 0)
        return QStringLiteral("Special: Remote %1").arg(n);
    if (mnemonic == "BDX" && n >= 1 && n <= 4)
        return QStringLiteral("Serial: Serial %1").arg(n);
    if (mnemonic == "BDX" && (n == 5 || n == 6))
        return QStringLiteral("Ethernet: Serial %1 Port").arg(n);
    for (const TName& name : kNames)
        if (mnemonic == name.mnemonic) {
            QString text = QLatin1String(name.name);
            return text.contains(QLatin1String("%1")) ? text.arg(n) : text;
        }
    return QString::fromLatin1(kx::CommandName(command));
}

} // namespace SettingNames
