/*
 * Converts numeric text to counts or reals and counts back to text, and strips unchanged lines
 * from a command list. TextToCounts ignores the separator, so the text needs a fixed number of
 * decimals first, which NormaliseDecimals provides.
 */
#include "ValueText.h"

#include <cmath>

qint32 TextToCounts(const QByteArray& text)
{
    quint32 value = 0; // unsigned, so that overflow wraps instead of being undefined
    bool negative = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            value = value * 10u + static_cast<quint32>(c - '0');
        else if (c == '-')
            negative = true;
    }
    return static_cast<qint32>(negative ? 0u - value : value);
}

QByteArray CountsToText(qint32 value, int places, char separator)
{
    if (places == 0)
        return QByteArray::number(value);
    if (places < 0 || places > 5)
        return {};
    // Integer arithmetic gives the exact digits of value / 10^places.
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    // Widened before negating, because the smallest qint32 has no positive counterpart in 32 bits.
    const qint64 magnitude = value < 0 ? -static_cast<qint64>(value) : value;
    // The sign is written separately since the quotient can lose it: -5 with two places splits
    // into 0 and 5, giving "-0.05".
    QByteArray text = value < 0 ? "-" : "";
    text += QByteArray::number(magnitude / scale);
    text += separator;
    text += QByteArray::number(magnitude % scale).rightJustified(places, '0');
    return text;
}

QByteArray NormaliseDecimals(const QByteArray& text, int places, char separator)
{
    qsizetype point = 0;
    while (point < text.size() && text[point] != '.' && text[point] != ',')
        ++point;
    QByteArray result = text.left(point);
    if (result.isEmpty())
        result = "0";
    if (places <= 0)
        return result;
    result += separator;
    // Without a separator in the text this is empty and the loop pads with zeros: "12" with two
    // places becomes "12.00".
    const QByteArray fraction = text.mid(point + 1);
    for (int i = 0; i < places; ++i)
        result += i < fraction.size() ? fraction[i] : '0';
    return result;
}

double TextToReal(const QByteArray& text)
{
    double value = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool negative = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (inFraction)
                ++fractionDigits;
        } else if (c == '-') {
            negative = true;
        } else if (c == '.') {
            inFraction = true;
        }
    }
    // "-1.25" has gathered 125 with two fraction digits, so it is divided by 100 before the sign
    // is applied.
    value /= std::pow(10.0, fractionDigits);
    return negative ? -value : value;
}

void RemoveCommon(QList<QByteArray>& list, const QList<QByteArray>& other)
{
    if (list.size() <= 1 || other.isEmpty())
        return;
    // Whole lines are compared, so a command whose value differs stays in the list.
    list.removeIf([&other](const QByteArray& line) {
        for (const QByteArray& candidate : other)
            if (line.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    });
}
