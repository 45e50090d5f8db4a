/*
 * Copies and compares the settings marked as identity in the command table, and tags settings
 * files with a serial number. Keep and Differs share one walk over the table, so a field newly
 * marked there is covered by both. FileLines writes the line FileSerial looks for, and
 * FromAnotherUnit judges what it found.
 */
#include "SettingsIdentity.h"

#include "SettingsCommandTable.h"
#include "SettingsRecord.h"

#include <functional>

namespace SettingsIdentity
{
namespace
{

using namespace SettingsCommandTable;

// Saved as a comment line: no mnemonic, so every reader of settings files skips it.
const QByteArray kSerialKey = "#IndicatorSerialNo=";

// Every identity field with the number of its line.
void ForEachIdentityField(const std::function<void(const Field&, int)>& visit)
{
    for (const Command& command : Commands()) {
        // A command that selects no number is visited once with n = 0; one with firstN 1 and lastN
        // 3 gives three visits for each identity field.
        const int first = command.selected ? command.firstN : 0;
        const int last = command.selected ? command.lastN : 0;
        for (const Field& field : command.fields) {
            if (!field.identity)
                continue;
            for (int n = first; n <= last; ++n)
                visit(field, n);
        }
    }
}

bool SameValue(const Field& field, int n, const TdataM90& a, const TdataM90& b)
{
    return field.isText() ? field.text.get(a, n) == field.text.get(b, n)
                          : field.number.get(a, n) == field.number.get(b, n);
}

} // namespace

void Keep(TdataM90& record, const TdataM90& unit)
{
    ForEachIdentityField([&](const Field& field, int n) {
        // Values move as the record holds them; the wire offset is applied only when command lines
        // are made or read.
        if (field.isText())
            field.text.ref(record, n) = field.text.get(unit, n);
        else
            field.number.set(record, n, field.number.get(unit, n));
    });
}

bool Differs(const TdataM90& a, const TdataM90& b)
{
    bool differs = false;
    // The walk cannot stop early, but once a difference is found the remaining comparisons are
    // skipped.
    ForEachIdentityField([&](const Field& field, int n) { differs = differs || !SameValue(field, n, a, b); });
    return differs;
}

QString Names()
{
    // Fixed text, not drawn from the table: a change of the identity marks there needs a change
    // here.
    return QStringLiteral("unit name, address, DHCP, IP address, mask, gateway, host name");
}

QList<QByteArray> FileLines(const TdataM90& record)
{
    QList<QByteArray> lines = record.GetCommands();
    if (!record.UnitSerial.isEmpty())
        lines.append(kSerialKey + record.UnitSerial);
    return lines;
}

std::optional<QByteArray> FileSerial(const QList<QByteArray>& lines)
{
    // The first line with something after the key decides; a bare key is passed over.
    for (const QByteArray& line : lines)
        if (line.startsWith(kSerialKey) && line.size() > kSerialKey.size())
            return line.mid(kSerialKey.size()).trimmed();
    return std::nullopt;
}

bool FromAnotherUnit(const std::optional<QByteArray>& fileSerial, const QByteArray& unitSerial)
{
    // The test for a missing file serial must come first, as *fileSerial may be read only when
    // set. A unit with no known serial counts as another one.
    return !fileSerial || unitSerial.isEmpty() || *fileSerial != unitSerial;
}

} // namespace SettingsIdentity
