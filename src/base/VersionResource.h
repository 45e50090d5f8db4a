#pragma once
// TVersionResource is the program's version block: built into the executable at compile
// time (a marker, a translation table and a string table), and found again in any file.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <utility>

class TVersionResource
{
public:
    // The block of this program, as linked into its executable.
    static QByteArrayView Embedded();
    // The first well-formed block in the bytes of a file, if any.
    static std::optional<TVersionResource> Find(QByteArrayView fileBytes);

    // The first translation entry: language and code page, as in "%.4x%.4x" table names.
    bool FirstTranslation(quint16& language, quint16& codePage) const;
    // The value of a name such as "\StringFileInfo\040904b0\ProductName"; empty if missing.
    QByteArray Value(const QByteArray& path) const;

private:
    static std::optional<TVersionResource> Parse(QByteArrayView payload);

    QList<std::pair<QByteArray, QByteArray>> FEntries;
};
