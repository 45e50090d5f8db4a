#pragma once
// The passcode travels to the indicator as "PCD<digits>"; everything that shows or logs
// what was sent uses this form, with each digit of the passcode replaced by "*".
#include <QByteArray>

// Every command in text that starts with "PCD" followed by digits (at the start, after ';'
// or after STX) keeps "PCD" and gets one '*' per digit; everything else stays as it is.
QByteArray MaskPasscode(const QByteArray& text);
