#pragma once
// The indicator's settings vocabulary: for every mnemonic its index (port, key, point ...),
// the fields it carries in order, their accepted ranges and factory values. One table read by
// queries, writes, the state file and the tests.
#include <QByteArray>
#include <QList>
#include <vector>

namespace kxsim
{

enum class FieldKind { Int, Text, Empty };

// ReplyOnly fields are reported but not carried by the write (IDN's serial number and version);
// Fixed fields are carried by the write but keep their value (ETH's MAC address).
enum class FieldAccess { ReadWrite, Fixed, ReplyOnly };

struct FieldSpec {
    FieldKind kind;
    qint32 min; // Int: smallest value; Text: shortest length
    qint32 max;
    QByteArray factory;
    FieldAccess access = FieldAccess::ReadWrite;
};

struct VocabularyEntry {
    QByteArray mnemonic;
    int indexMin = -1; // -1: not indexed
    int indexMax = -1;
    bool indexInReply = false;     // the reply repeats the index as its field 0 (IAD, BDX, LIV)
    bool build = false;            // build group: written only while unlocked
    std::vector<FieldSpec> fields; // after the index
    bool indexed() const { return indexMin >= 0; }
};

class Vocabulary
{
public:
    static const std::vector<VocabularyEntry>& entries();
    // The entry of a mnemonic and index (BDX has two shapes), or nullptr.
    static const VocabularyEntry* find(const QByteArray& mnemonic, int index);
    static bool knows(const QByteArray& mnemonic);
    static bool isBuildGroup(const QByteArray& mnemonic);
};

} // namespace kxsim
