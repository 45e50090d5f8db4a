#pragma once
// Value text helpers of every numeric box: counts to text with the configured decimal
// separator and back, normalising a typed number to the display's decimals, text to real,
// and the line difference that finds changed setting commands.
#include <QByteArray>
#include <QList>

// The digits of text as one number, negative when a '-' appears anywhere; every other
// character is skipped, so a normalised "12.50" or "12,50" gives 1250 counts. Wraps at 32 bits.
qint32 TextToCounts(const QByteArray& text);

// value with places (0 to 5) decimals and separator as decimal point: 1234, 2, ',' gives
// "12,34". Empty for any other number of places.
QByteArray CountsToText(qint32 value, int places, char separator);

// The integer part as typed (up to the first '.' or ','; "0" when empty), then for places
// above 0 the separator and exactly places characters of the fraction, cut or padded with "0".
QByteArray NormaliseDecimals(const QByteArray& text, int places, char separator);

// A '-' anywhere makes the number negative, the first '.' starts the fraction; characters
// other than digits are skipped.
double TextToReal(const QByteArray& text);

// Deletes from list every line that equals, regardless of letter case, a line of other.
// A list of a single line is left as it is.
void RemoveCommon(QList<QByteArray>& list, const QList<QByteArray>& other);
