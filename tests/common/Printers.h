#pragma once
// Lets GoogleTest print Qt's texts and lists of them as readable text in failure messages
// (it would print their bytes otherwise). A table's case prints as its name or its values,
// through a PrintTo beside the table.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QByteArray& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QString& text, std::ostream* os)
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

inline void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << '{';
    for (const QString& line : lines)
        *os << "\n  " << line.toStdString();
    *os << "\n}";
}
