#pragma once
// Numbering of the KX7300's LCD segments and front keys, shared by the indicator simulator
// and the panel artwork. The LCD renderer itself knows none of it: it only lights codes.
//
// Display data is 20 hexadecimal digits, 80 segments; digit i carries segments 4i to 4i+3,
// most significant bit first.

namespace kxpanel
{

constexpr int DigitCount = 6;       // seven-segment digits, 0 = leftmost
constexpr int SegmentsPerDigit = 8; // a b c d e f g and the decimal point after the digit

// Segment offsets inside a digit: digit k owns 8k to 8k+7.
enum DigitSegment { SegA = 0, SegB, SegC, SegD, SegE, SegF, SegG, SegPoint };

constexpr int digitSegment(int digit, int seg)
{
    return digit * SegmentsPerDigit + seg;
}

enum Annunciator {
    Minus = 48, // minus sign, left of digit 0
    Net = 49,
    Gross = 50,
    CentreZero = 51, // ->0<-
    Motion = 52,
    Hold = 53,
    UnitG = 54,
    UnitKg = 55,
    UnitLb = 56,
    UnitT = 57,
    Total = 58, // sigma
    Range1 = 59,
    Range2 = 60,
    Setpoint1 = 61, // setpoint lamps 1 to 8 are 61 to 68
};

constexpr int setpointLamp(int n)
{
    return Setpoint1 + n - 1;
} // n = 1..8

constexpr int SegmentCodeCount = 69; // codes 0 to 68; 69 is the map's background
constexpr int DisplaySegments = 80;  // segments carried by display data
constexpr int DisplayDataDigits = 20;

enum Key { KeyZero = 0, KeyTare = 1, KeyGrossNet = 2, KeyPrint = 3, KeyFunction = 4 };
constexpr int KeyCodeCount = 5; // background of the key map is 5

// Bit patterns (a = bit 0 ... g = bit 6) of the seven-segment characters.
constexpr unsigned char sevenSegment(char c)
{
    switch (c) {
    case '0':
        return 0x3F;
    case '1':
        return 0x06;
    case '2':
        return 0x5B;
    case '3':
        return 0x4F;
    case '4':
        return 0x66;
    case '5':
        return 0x6D;
    case '6':
        return 0x7D;
    case '7':
        return 0x07;
    case '8':
        return 0x7F;
    case '9':
        return 0x6F;
    case '-':
        return 0x40;
    case 'A':
        return 0x77;
    case 'b':
        return 0x7C;
    case 'C':
        return 0x39;
    case 'd':
        return 0x5E;
    case 'E':
        return 0x79;
    case 'F':
        return 0x71;
    case 'H':
        return 0x76;
    case 'L':
        return 0x38;
    case 'n':
        return 0x54;
    case 'o':
        return 0x5C;
    case 'O':
        return 0x3F;
    case 'P':
        return 0x73;
    case 'r':
        return 0x50;
    case 'S':
        return 0x6D;
    case 't':
        return 0x78;
    case 'U':
        return 0x3E;
    case 'u':
        return 0x1C;
    case '_':
        return 0x08;
    default:
        return 0x00;
    }
}

} // namespace kxpanel
