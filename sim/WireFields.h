#pragma once
// The indicator's reading of command arguments: fields split at commas outside double quotes,
// decimal integers and quoted texts, each checked against the range the command accepts.
#include <QByteArray>
#include <QList>
#include <optional>

namespace kxsim
{

class WireFields
{
public:
    // Splits at commas outside quotes; an empty argument text gives one empty field.
    // nullopt when a quote is left open.
    static std::optional<QList<QByteArray>> split(const QByteArray& args);
    // A decimal integer with an optional leading "-", nothing else, within [min, max].
    static std::optional<qint32> integer(const QByteArray& field, qint32 min, qint32 max);
    // A text between double quotes, its length within [minLen, maxLen]; the quotes removed.
    static std::optional<QByteArray> quoted(const QByteArray& field, int minLen, int maxLen);
    static QByteArray quote(const QByteArray& text) { return '"' + text + '"'; }
};

} // namespace kxsim
