/*
 * Cuts a command's arguments into fields and checks each as an integer or a quoted text. split()
 * leaves the quotes on, because quoted() requires them and takes them off.
 */
#include "WireFields.h"

namespace kxsim
{

std::optional<QList<QByteArray>> WireFields::split(const QByteArray& args)
{
    QList<QByteArray> fields;
    QByteArray field;
    bool inQuotes = false;
    for (char c : args) {
        if (c == '"')
            inQuotes = !inQuotes;
        // A comma inside quotes is kept as text: 1,"a,b" gives the two fields 1 and "a,b".
        if (c == ',' && !inQuotes) {
            fields.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    if (inQuotes)
        return std::nullopt;
    // The last field has no comma after it; "1," therefore ends with an empty field.
    fields.append(field);
    return fields;
}

std::optional<qint32> WireFields::integer(const QByteArray& field, qint32 min, qint32 max)
{
    const int start = field.startsWith('-') ? 1 : 0;
    // Refuses an empty field and a lone "-". At most ten digits, leading zeros included, keep the
    // sum far inside qint64, so the range check below sees the true value.
    if (field.size() <= start || field.size() - start > 10)
        return std::nullopt;
    qint64 value = 0;
    for (int i = start; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (start)
        value = -value;
    if (value < min || value > max)
        return std::nullopt;
    return static_cast<qint32>(value);
}

std::optional<QByteArray> WireFields::quoted(const QByteArray& field, int minLen, int maxLen)
{
    // The size check matters for a single quote character, which both starts and ends with a
    // quote.
    if (field.size() < 2 || !field.startsWith('"') || !field.endsWith('"'))
        return std::nullopt;
    const QByteArray text = field.mid(1, field.size() - 2);
    if (text.contains('"') || text.size() < minLen || text.size() > maxLen)
        return std::nullopt;
    return text;
}

} // namespace kxsim
