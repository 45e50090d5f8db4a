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
    const char* data = reply.constData();
    const qsizetype length = reply.size();
    bool inQuotes = false;
    FieldScan field;
    // The field's text is taken in runs between quotes and commas, not byte by byte.
    qsizetype runStart = skipMnemonic ? 3 : 0;

    auto takeRun = [&](qsizetype end) {
        if (end > runStart)
            field.text.append(data + runStart, end - runStart);
        runStart = end + 1;
    };
    // Adds the field to the list; the numbers are served for the first twenty only.
    auto commit = [&](qsizetype decimals) {
        if (inQuotes)
            return;
        const int index = static_cast<int>(Texts.size());
        if (index < MaxFields) {
            const quint32 v = (field.isNumber && field.negative) ? 0u - field.value : field.value;
            Values[index] = static_cast<qint32>(v);
            Decimals[index] = static_cast<qint32>(decimals);
            Numeric[index] = field.isNumber;
        }
        Texts.append(std::move(field.text));
        field = FieldScan{};
    };

    // Positions are 1-based as in the point count: pos = i + 1.
    for (qsizetype i = runStart; i < length; ++i) {
        const char c = data[i];
        switch (c) {
        case '"':
            if (!inQuotes) {
                field.text.clear(); // text before the opening quote is dropped
                runStart = i + 1;
            } else {
                takeRun(i);
            }
            inQuotes = !inQuotes;
            break;
        case ',':
            if (inQuotes)
                break;
            takeRun(i);
            commit(field.pointPos ? i + 1 - field.pointPos - 1 : 0);
            break;
        case ' ':
        case '+':
            break;
        case '-':
            field.negative = true;
            break;
        case '.':
            field.pointPos = static_cast<int>(i + 1);
            break;
        default:
            if (const int d = digitValue(c, hexDigits); d >= 0) {
                field.value = field.value * radix + static_cast<quint32>(d);
                field.isNumber = true;
            } else {
                field.isNumber = false;
                field.value = 0;
            }
        }
    }
    takeRun(length);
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
