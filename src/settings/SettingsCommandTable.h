#pragma once
// The settings command vocabulary, described once: every command with its query, reply
// prefix and fields (record member, offset, accepted range). Writing, querying and reading
// back all walk this table, so the three can never drift apart.
#include <QByteArray>
#include <span>

class TdataM90;

namespace SettingsCommandTable
{

// How a field travels: both ways, only in replies, or only in written commands.
enum class Direction { Both, ReadOnly, WriteOnly };

// n is the port, point, line, key, range or setpoint number of the line (0 when none).
struct NumberRef {
    qint32 (*get)(const TdataM90& r, int n);
    void (*set)(TdataM90& r, int n, qint32 value);
};
struct TextRef {
    const QByteArray& (*get)(const TdataM90& r, int n);
    QByteArray& (*ref)(TdataM90& r, int n);
};

struct Field {
    int index;  // field number after the mnemonic, from 0
    qint32 min; // accepted when read: wire value, or text length
    qint32 max;
    qint32 offset; // added when written, removed when read back
    Direction direction;
    NumberRef number; // set for a number field
    TextRef text;     // set for a text field
    // Carries the unit's own identity (its name, address, network identity): a settings file
    // written to another unit may leave it as that unit has it.
    bool identity = false;
    bool isText() const { return text.get != nullptr; }
    bool reads() const { return direction != Direction::WriteOnly; }
    bool writes() const { return direction != Direction::ReadOnly; }
};

struct Command {
    const char* mnemonic;   // three letters, from the indicator's command table
    const char* queryTail;  // after the mnemonic: "?", "?1" or "?%d", where "%d" stands for n
    const char* prefixTail; // after the mnemonic: "" or "%d,", likewise
    bool selected;          // field 0 carries n, which lies in firstN..lastN
    int firstN;
    int lastN;
    bool buildSet;        // queried by a build read as well as by a full read
    bool allFieldsOrNone; // a reply is taken only when every field is acceptable
    std::span<const Field> fields;
};

// Every command, in the order of the queries (the build set first).
std::span<const Command> Commands();
// The commands as GetCommands writes them; a command may appear more than once.
std::span<const Command* const> WriteOrder();
// The mnemonics whose writing needs the passcode.
std::span<const char* const> BuildGroup();

} // namespace SettingsCommandTable
