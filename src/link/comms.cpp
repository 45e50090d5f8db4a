#include "comms.h"

namespace
{

// The scan state of one field; the value is kept unsigned so that overflow wraps
// the way the indicator's own 32-bit arithmetic does, without undefined behaviour.
struct FieldScan {
    QByteArray text;
    quint32 value = 0;
    bool isNumber = false;
    bool negative = false;
    int pointPos = 0; // 1-based position of the last point, 0 when none
};

int digitValue(char c, bool hexDigits)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hexDigits && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (hexDigits && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool Tcommsobj::Parse(const QByteArray& reply, bool hexDigits, bool skipMnemonic)
{
    Texts.clear();
    Values.fill(0);
    Decimals.fill(0);
    Numeric.fill(false);

    const quint32 radix = hexDigits ? 16 : 10;
    const int start = skipMnemonic ? 4 : 1;
    const int length = static_cast<int>(reply.size());
    bool inQuotes = false;
    FieldScan field;

    // Adds the field to the list; the numbers are served for the first twenty only.
    auto commit = [&](int decimals) {
        if (inQuotes)
            return;
        const int index = static_cast<int>(Texts.size());
        Texts.append(field.text);
        if (index < MaxFields) {
            const quint32 v = (field.isNumber && field.negative) ? 0u - field.value : field.value;
            Values[index] = static_cast<qint32>(v);
            Decimals[index] = decimals;
            Numeric[index] = field.isNumber;
        }
        field = FieldScan{};
    };

    for (int pos = start; pos <= length; ++pos) {
        const char c = reply[pos - 1];
        if (c == '"') {
            inQuotes = !inQuotes;
            if (inQuotes)
                field.text.clear();
            continue;
        }
        if (c == ',' && !inQuotes) {
            commit(field.pointPos ? pos - field.pointPos - 1 : 0);
            field.pointPos = 0;
            continue;
        }
        field.text.append(c);
        if (c == ' ' || c == '+' || c == ',')
            continue;
        if (c == '-') {
            field.negative = true;
        } else if (c == '.') {
            field.pointPos = pos;
        } else if (const int d = digitValue(c, hexDigits); d >= 0) {
            field.value = field.value * radix + static_cast<quint32>(d);
            field.isNumber = true;
        } else {
            field.isNumber = false;
            field.value = 0;
        }
    }
    commit(field.pointPos ? length - field.pointPos : 0);
    return !inQuotes;
}

bool Tcommsobj::GetInteger(int index, qint32& value, qint32 min, qint32 max, qint32& decimals) const
{
    if (index < 0 || index >= MaxFields || !Numeric[index])
        return false;
    if (Values[index] < min || Values[index] > max)
        return false;
    value = Values[index];
    decimals = Decimals[index];
    return true;
}

bool Tcommsobj::GetInteger(int index, qint32& value, qint32 min, qint32 max) const
{
    qint32 decimals = 0;
    return GetInteger(index, value, min, max, decimals);
}

bool Tcommsobj::GetText(int index, QByteArray& text, int minLength, int maxLength) const
{
    if (index < 0 || index >= MaxFields || index >= Texts.size())
        return false;
    const QByteArray& field = Texts[index];
    if (field.size() < minLength || field.size() > maxLength)
        return false;
    text = field;
    return true;
}
