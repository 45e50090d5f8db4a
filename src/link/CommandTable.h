#pragma once
// Every command the program sends to the indicator, named once: its mnemonic, what the
// indicator answers to it and to its query form, and what the program uses it for. Every
// workflow builds its command text from these names (kx::Command(kx::Cmd::LDW, counts),
// kx::Query(kx::Cmd::ESR)), so the mnemonics are written here and nowhere else; the settings
// vocabulary (SettingsCommandTable) takes its mnemonics from this table too.
#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace kx
{

enum class Cmd : quint8 {
    // Polls, keys and the connect sequence
    FPL,
    ESR,
    STP,
    // Logging
    MSV,
    COF,
    // Storing and the passcode
    TDD,
    PCD,
    // Calibration
    VAL,
    LDW,
    LWT,
    CWT,
    LIC,
    BCA,
    // The settings vocabulary
    IDN,
    ADR,
    IAD,
    WMD,
    ENU,
    ICR,
    LBT,
    MTD,
    ZST,
    WFP,
    ASF,
    ETH,
    BUZ,
    BDX,
    PFT,
    PST,
    PRS,
    AFT,
    RBT,
    LIV,
};

// What the indicator answers to one form of a command.
enum class TReplyShape : quint8 {
    NotSent, // the program never sends this form
    Ack,     // the acknowledgement word "0", or "?" when refused
    Integer, // one whole number
    Fields,  // comma-separated value fields (the samples of MSV?,0 follow one another)
    Text,    // one text taken whole
};

struct TCommandInfo {
    Cmd cmd;
    char mnemonic[4];
    TReplyShape command; // the reply to the command itself ("LDW", "LIC2,500")
    TReplyShape query;   // the reply to its query form ("LDW?", "LIC?2")
    const char* use;
};

// The reply words: an accepted command is answered "0", a refused one "?".
inline constexpr char AckWord[] = "0";
inline constexpr char RefusalWord[] = "?";

namespace table
{
using enum TReplyShape;
// In the order of Cmd.
inline constexpr TCommandInfo CommandTable[] = {
    {Cmd::FPL, "FPL", Ack, Fields, "front keys (FPLn, held FPLn,1); display data of the LCD (FPL?)"},
    {Cmd::ESR, "ESR", NotSent, Fields, "status query of the display poll cycle (reply not evaluated)"},
    {Cmd::STP, "STP", Ack, NotSent, "stop continuous output; on connect after the prefix S98;"},
    {Cmd::MSV, "MSV", NotSent, Fields, "one weight sample (MSV?); continuous samples (MSV?,0)"},
    {Cmd::COF, "COF", Ack, NotSent, "sample format with (COF12) or without (COF11) the IO word"},
    {Cmd::TDD, "TDD", Ack, NotSent, "store settings and calibration permanently (TDD1)"},
    {Cmd::PCD, "PCD", Ack, Integer, "passcode: whether one is set; unlock with it, lock without it"},
    {Cmd::VAL, "VAL", NotSent, Integer, "the present load-cell signal in 0.0001 mV/V"},
    {Cmd::LDW, "LDW", Ack, Integer, "zero calibration: start, status, direct mV/V zero"},
    {Cmd::LWT, "LWT", Ack, Integer, "span calibration: start, status, direct mV/V span"},
    {Cmd::CWT, "CWT", Ack, Integer, "calibration weight; a setting"},
    {Cmd::LIC, "LIC", Ack, Fields, "linearisation points: set, clear, read back"},
    {Cmd::BCA, "BCA", Ack, Text, "calibration data blocks: back up and restore"},
    {Cmd::IDN, "IDN", Ack, Fields, "setting: unit name (reply adds serial number and version)"},
    {Cmd::ADR, "ADR", Ack, Integer, "setting: network address"},
    {Cmd::IAD, "IAD", Ack, Fields, "setting: ranges, decimal point, resolution"},
    {Cmd::WMD, "WMD", Ack, Fields, "setting: weighing and operating mode"},
    {Cmd::ENU, "ENU", Ack, Integer, "setting: units; asked on connect"},
    {Cmd::ICR, "ICR", Ack, Integer, "setting: sync filter"},
    {Cmd::LBT, "LBT", Ack, Fields, "setting: front key modes"},
    {Cmd::MTD, "MTD", Ack, Integer, "setting: motion"},
    {Cmd::ZST, "ZST", Ack, Fields, "setting: zero settings"},
    {Cmd::WFP, "WFP", NotSent, Integer, "the port this program reaches the indicator through"},
    {Cmd::ASF, "ASF", Ack, Fields, "setting: filter, anti-jitter"},
    {Cmd::ETH, "ETH", Ack, Fields, "setting: Ethernet"},
    {Cmd::BUZ, "BUZ", Ack, Integer, "setting: buzzer"},
    {Cmd::BDX, "BDX", Ack, Fields, "setting: serial ports and network channels"},
    {Cmd::PFT, "PFT", Ack, Text, "setting: custom print format"},
    {Cmd::PST, "PST", Ack, Fields, "setting: header lines"},
    {Cmd::PRS, "PRS", Ack, Fields, "setting: printer"},
    {Cmd::AFT, "AFT", Ack, Text, "setting: custom auto format"},
    {Cmd::RBT, "RBT", Ack, Fields, "setting: function and remote keys"},
    {Cmd::LIV, "LIV", Ack, Fields, "setting: setpoints"},
};
} // namespace table
using table::CommandTable;

constexpr const TCommandInfo& Info(Cmd cmd)
{
    return CommandTable[static_cast<std::size_t>(cmd)];
}

constexpr bool TableInOrder()
{
    for (std::size_t i = 0; i < std::size(CommandTable); ++i)
        if (static_cast<std::size_t>(CommandTable[i].cmd) != i)
            return false;
    return true;
}
static_assert(TableInOrder(), "CommandTable lists the commands in the order of Cmd");

// The three letters, for tables that are themselves constant ("LDW").
constexpr const char* MnemonicOf(Cmd cmd)
{
    return Info(cmd).mnemonic;
}

QByteArray Mnemonic(Cmd cmd);
// The command whose mnemonic begins the text ("LIC2,500" gives LIC); none for a text that
// begins with no mnemonic of the table.
std::optional<Cmd> CommandOf(const QByteArray& text);

// One argument of a command: a number or a text, put in as it stands.
class TArg
{
public:
    TArg(int value) : FText(QByteArray::number(value)) {}
    TArg(qint64 value) : FText(QByteArray::number(value)) {}
    TArg(const QByteArray& text) : FText(text) {}
    TArg(const char* text) : FText(text) {}
    const QByteArray& Text() const { return FText; }

private:
    QByteArray FText;
};

// The head followed by the arguments, separated by commas, the first right after the head.
QByteArray JoinArguments(QByteArray head, std::initializer_list<TArg> args);

// The command text, without the terminator: the mnemonic and its arguments ("TDD1",
// "LIC2,500", "FPL1,1").
template <typename... TArgs> QByteArray Command(Cmd cmd, const TArgs&... args)
{
    return JoinArguments(Mnemonic(cmd), {TArg(args)...});
}
// The query form: the mnemonic, "?", then the arguments likewise ("ESR?", "LIC?2"; the
// continuous samples "MSV?,0" have an empty first argument).
template <typename... TArgs> QByteArray Query(Cmd cmd, const TArgs&... args)
{
    return JoinArguments(Mnemonic(cmd) + '?', {TArg(args)...});
}

} // namespace kx
