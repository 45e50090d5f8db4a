#pragma once
// Lets GoogleTest print 8-bit texts and lists of them as readable text in failure messages.
#include <QByteArray>
#include <QList>
#include <ostream>

inline void PrintTo(const QByteArray& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QList<QByteArray>& lines, std::ostream* os)
{
    *os << '{';
    for (const QByteArray& line : lines)
        *os << "\n  " << line.toStdString();
    *os << "\n}";
}
