#include "SettingsRecord.h"

#include "SettingsCommandTable.h"
#include "comms.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

using namespace SettingsCommandTable;

namespace
{

// A '"' would end the quoted field and a line end the line of a settings file: a text keeps
// every other character in its command line (a settings file carries it as it is).
bool LeftOutOfLine(char c)
{
    return c == '"' || c == '\r' || c == '\n';
}

// A ';' or a control character inside a quoted field would end the command on the wire, and
// whatever followed would reach the indicator as commands of its own.
bool Unsendable(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return c == ';' || code < 0x20 || code == 0x7f;
}

void AppendQuoted(QByteArray& line, const QByteArray& text)
{
    line += '"';
    if (std::none_of(text.begin(), text.end(), LeftOutOfLine))
        line += text;
    else
        for (const char c : text)
            if (!LeftOutOfLine(c))
                line += c;
    line += '"';
}

void AppendNumber(QByteArray& line, qint32 value)
{
    char digits[12];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    line.append(digits, result.ptr - digits);
}

// Whatever the record holds is sent; an offset on a value at the edge of the range wraps
// instead of overflowing.
qint32 WireValue(qint32 value, qint32 offset)
{
    return static_cast<qint32>(static_cast<quint32>(value) + static_cast<quint32>(offset));
}

QByteArray WithNumber(const char* pattern, int n)
{
    return QByteArray(pattern).replace("%d", QByteArray::number(n));
}

QByteArray CommandLine(const TdataM90& record, const Command& command, int n)
{
    QByteArray line;
    line.reserve(96); // most lines fit, so appending rarely reallocates
    line.append(command.mnemonic, 3);
    if (command.selected)
        AppendNumber(line, n);
    int commas = 0; // field i of the line follows its i-th comma
    for (const Field& field : command.fields) {
        if (!field.writes())
            continue;
        for (; commas < field.index; ++commas)
            line += ',';
        if (field.isText())
            AppendQuoted(line, field.text.get(record, n));
        else
            AppendNumber(line, WireValue(field.number.get(record, n), field.offset));
    }
    return line;
}

bool SameMnemonic(const Command& command, const QByteArray& line)
{
    return std::memcmp(command.mnemonic, line.constData(), 3) == 0;
}

// The command a parsed line belongs to, with the number its field 0 selects; null when the
// mnemonic is unknown or the number is not one the command accepts.
const Command* CommandOfLine(const QByteArray& line, const Tcommsobj& parser, int& n)
{
    for (const Command& command : Commands()) {
        if (!SameMnemonic(command, line))
            continue;
        if (!command.selected)
            return &command;
        qint32 selected = 0;
        if (parser.GetInteger(0, selected, command.firstN, command.lastN)) {
            n = selected;
            return &command;
        }
    }
    return nullptr;
}

bool IsKnownMnemonic(const QByteArray& line)
{
    for (const Command& command : Commands())
        if (SameMnemonic(command, line))
            return true;
    return false;
}

// Takes one field of the parsed line into the record when it is acceptable; with apply
// false it only tells whether it is.
bool TakeField(TdataM90& record, const Tcommsobj& parser, const Field& field, int n, bool apply)
{
    if (field.isText()) {
        // Kept as read: a character a write cannot send is left out there, and said so. A line
        // end cannot come inside a line of a file or a reply, nor be written back in one.
        QByteArray text;
        if (!parser.GetText(field.index, text, field.min, field.max) || text.contains('\r') ||
            text.contains('\n'))
            return false;
        if (apply)
            field.text.ref(record, n) = text;
        return true;
    }
    qint32 value = 0;
    if (!parser.GetInteger(field.index, value, field.min, field.max))
        return false;
    if (apply)
        field.number.set(record, n, value - field.offset);
    return true;
}

bool AllFieldsAcceptable(TdataM90& record, const Tcommsobj& parser, const Command& command, int n)
{
    for (const Field& field : command.fields)
        if (field.reads() && !TakeField(record, parser, field, n, false))
            return false;
    return true;
}

// True when the line set at least one field of the record.
bool ApplyLine(TdataM90& record, Tcommsobj& parser, const QByteArray& line)
{
    if (line.size() < 3 || !IsKnownMnemonic(line))
        return false;
    parser.Parse(line, false, true);
    int n = 0;
    const Command* command = CommandOfLine(line, parser, n);
    if (command == nullptr)
        return false;
    if (command->allFieldsOrNone && !AllFieldsAcceptable(record, parser, *command, n))
        return false;
    bool took = false;
    for (const Field& field : command->fields)
        if (field.reads() && TakeField(record, parser, field, n, true))
            took = true;
    return took;
}

// The row of the command behind query number index of GetQueries, with its n.
const Command* CommandOfQuery(int index, int& n)
{
    for (const Command& command : Commands()) {
        const int count = command.selected ? command.lastN - command.firstN + 1 : 1;
        if (index < count) {
            n = command.selected ? command.firstN + index : 0;
            return &command;
        }
        index -= count;
    }
    return nullptr;
}

} // namespace

void TdataM90::GetCommands(QList<QByteArray>& list) const
{
    list.clear();
    list.reserve(51);
    for (const Command* command : WriteOrder()) {
        if (!command->selected) {
            list.append(CommandLine(*this, *command, 0));
            continue;
        }
        for (int n = command->firstN; n <= command->lastN; ++n)
            list.append(CommandLine(*this, *command, n));
    }
}

QList<QByteArray> TdataM90::GetCommands() const
{
    QList<QByteArray> list;
    GetCommands(list);
    return list;
}

void TdataM90::GetQueries(bool full, QList<QByteArray>& queries, QList<QByteArray>& prefixes)
{
    queries.clear();
    prefixes.clear();
    for (const Command& command : Commands()) {
        if (!full && !command.buildSet)
            continue;
        if (!command.selected) {
            queries.append(command.mnemonic + QByteArray(command.queryTail));
            prefixes.append(command.mnemonic + QByteArray(command.prefixTail));
            continue;
        }
        for (int n = command.firstN; n <= command.lastN; ++n) {
            queries.append(command.mnemonic + WithNumber(command.queryTail, n));
            prefixes.append(command.mnemonic + WithNumber(command.prefixTail, n));
        }
    }
}

int TdataM90::ApplyLines(const QList<QByteArray>& lines)
{
    Tcommsobj parser;
    int settings = 0;
    for (const QByteArray& line : lines)
        if (ApplyLine(*this, parser, line))
            ++settings;
    return settings;
}

int TdataM90::FirstUnreadableReply(const QList<QByteArray>& lines)
{
    Tcommsobj parser;
    TdataM90 scratch;
    for (int i = 0; i < int(lines.size()); ++i) {
        int n = 0;
        const Command* command = CommandOfQuery(i, n);
        if (command == nullptr)
            return i;
        const QByteArray& line = lines[i];
        int selected = 0;
        if (line.size() < 3 || !parser.Parse(line, false, true) ||
            CommandOfLine(line, parser, selected) != command || selected != n ||
            !AllFieldsAcceptable(scratch, parser, *command, n))
            return i;
    }
    return -1;
}

QByteArray TdataM90::SendableCommand(const QByteArray& line, QByteArray* leftOut)
{
    QByteArray sent;
    sent.reserve(line.size());
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        if (quoted && Unsendable(c)) {
            if (leftOut && !leftOut->contains(c))
                leftOut->append(c);
            continue;
        }
        sent += c;
    }
    return sent;
}

bool TdataM90::HasBuildCommands(const QList<QByteArray>& list)
{
    for (const QByteArray& line : list)
        for (const char* mnemonic : BuildGroup())
            if (line.startsWith(mnemonic))
                return true;
    return false;
}

QByteArray TdataM90::SplitField(const QByteArray& text, int index, char separator)
{
    if (text.isEmpty())
        return {};
    const QList<QByteArray> parts = text.split(separator);
    const int at = index < 0 ? 0 : index;
    return at < parts.size() ? parts[at] : QByteArray();
}

QByteArray TdataM90::JoinAddress(const QList<QByteArray>& parts)
{
    QByteArray address;
    for (const QByteArray& part : parts) {
        const QByteArray digits = KeepDigits(part);
        if (digits.isEmpty())
            return {};
        if (!address.isEmpty())
            address += '.';
        address += digits;
    }
    return address;
}

QByteArray TdataM90::KeepDigits(const QByteArray& text)
{
    QByteArray digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}
