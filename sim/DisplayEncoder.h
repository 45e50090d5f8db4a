#pragma once
// Draws the indicator's LCD as display data: six seven-segment digits with their points,
// the minus sign and the annunciators, as 20 hexadecimal digits in the panel numbering.
#include <QByteArray>
#include <bitset>

namespace kxsim
{

class DisplayEncoder
{
public:
    // Up to six characters, right-aligned; a "." after a character lights that digit's point.
    void setText(const QByteArray& text);
    // A weight in counts with this many decimals; false when it does not fit the six digits.
    bool setNumber(qint64 counts, int decimals);
    void setSegment(int segment, bool on = true);
    // The weight as text with its decimal point and sign, as the display and the samples show it.
    static QByteArray numberText(qint64 counts, int decimals);
    QByteArray hex() const;

private:
    std::bitset<80> m_segments;
};

} // namespace kxsim
