/*
 * Builds the LCD picture as a set of segment bits, filled by text, number or single segment, and
 * packs it into hex digits. Bits persist between calls, so a text shorter than the display leaves
 * the digits to its left as they were.
 */
#include "DisplayEncoder.h"
#include "PanelNumbering.h"
#include <cstdlib>

namespace kxsim
{

void DisplayEncoder::setText(const QByteArray& text)
{
    // Characters and the points behind them, from the right.
    int digit = kxpanel::DigitCount - 1;
    bool point = false;
    // Going leftwards, a point is met before the character it belongs to and is held until that
    // digit is drawn.
    for (int i = int(text.size()) - 1; i >= 0 && digit >= 0; --i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        const unsigned char bits = kxpanel::sevenSegment(text[i]);
        for (int s = kxpanel::SegA; s <= kxpanel::SegG; ++s)
            m_segments[kxpanel::digitSegment(digit, s)] = (bits >> s) & 1;
        m_segments[kxpanel::digitSegment(digit, kxpanel::SegPoint)] = point;
        point = false;
        --digit;
    }
}

QByteArray DisplayEncoder::numberText(qint64 counts, int decimals)
{
    // Padding guarantees a digit before the point: 5 counts with 2 decimals become "005", then
    // "0.05".
    QByteArray digits = QByteArray::number(std::llabs(counts)).rightJustified(decimals + 1, '0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, '.');
    return counts < 0 ? '-' + digits : digits;
}

bool DisplayEncoder::setNumber(qint64 counts, int decimals)
{
    // Uses the magnitude, since the minus sign has its own segment and takes up no digit.
    const QByteArray digits = numberText(std::llabs(counts), decimals);
    if (digits.size() - (decimals > 0 ? 1 : 0) > kxpanel::DigitCount)
        return false;
    setText(digits);
    setSegment(kxpanel::Minus, counts < 0);
    return true;
}

void DisplayEncoder::setSegment(int segment, bool on)
{
    if (segment >= 0 && segment < int(m_segments.size()))
        m_segments[segment] = on;
}

QByteArray DisplayEncoder::hex() const
{
    QByteArray out;
    for (int i = 0; i < kxpanel::DisplayDataDigits; ++i) {
        int v = 0;
        // The lowest-numbered segment of four becomes the highest bit, so segment 0 alone gives 8.
        for (int b = 0; b < 4; ++b)
            v = (v << 1) | int(m_segments[4 * i + b]);
        out.append("0123456789ABCDEF"[v]);
    }
    return out;
}

} // namespace kxsim
