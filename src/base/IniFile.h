#pragma once
// TIniFile holds a whole INI file in memory: sections, key=value lines, comments and the
// order of lines are kept, every line a save does not change is written back byte for byte (its
// line end included); section and key names are compared without regard to case.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

class TIniFile
{
public:
    // Reads the file; false (and an empty copy) when it cannot be read.
    bool Load(const QString& fileName);
    // Writes the whole copy through a temporary file renamed over fileName; on failure the
    // previous file stays and the reason is put in *error.
    bool Save(const QString& fileName, QString* error = nullptr) const;

    // Parses text as the content of a file (replacing the copy) and renders the copy as text.
    void SetText(const QByteArray& text);
    QByteArray Text() const;

    bool SectionExists(const QByteArray& section) const;
    bool ValueExists(const QByteArray& section, const QByteArray& key) const;

    QByteArray ReadString(const QByteArray& section, const QByteArray& key, const QByteArray& def) const;
    // The value exactly as it stands after the "=", spaces at either end kept (values that are
    // opaque data, not text typed by a person).
    QByteArray ReadUntrimmed(const QByteArray& section, const QByteArray& key, const QByteArray& def) const;
    // A missing key or a value that is not a decimal integer gives def.
    int ReadInteger(const QByteArray& section, const QByteArray& key, int def) const;
    // Stored as 1 or 0; any integer other than 0 reads as true.
    bool ReadBool(const QByteArray& section, const QByteArray& key, bool def) const;

    // Replaces the value, or adds the key at the end of its section (adding the section
    // at the end of the file when it is missing).
    void WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    // The same, keeping spaces at either end of the value; ReadUntrimmed gives it back whole.
    void WriteUntrimmed(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    void WriteInteger(const QByteArray& section, const QByteArray& key, int value);
    void WriteBool(const QByteArray& section, const QByteArray& key, bool value);

private:
    // The copy is the file's bytes, kept as they are, and a list of pieces of it in file order.
    // A piece is a section header or a key line (with its line end), or a run of other lines
    // (blank lines, comments, foreign lines). Only pieces are kept per line, never copies of
    // the text, so the copy takes a few bytes per byte of file whatever its lines are. A line
    // that is changed or added gets its new text appended to FText and its piece points there.
    enum class TPieceKind : quint8 { Other, Section, Key };
    struct Piece {
        quint32 start = 0;  // in FText
        quint32 length = 0; // line end(s) included
        TPieceKind kind = TPieceKind::Other;
    };

    QByteArrayView PieceText(const Piece& piece) const;
    QByteArrayView SectionName(const Piece& piece) const;
    QByteArrayView KeyName(const Piece& piece) const;
    QByteArrayView Value(const Piece& piece) const;
    // Appends text to FText and gives the piece that points to it.
    Piece Append(const QByteArray& text, TPieceKind kind);
    // Makes sure the piece before index ends its line, so a line can follow it.
    void EndLineBefore(size_t index);

    // Index of the first header of section, or -1.
    int FindSection(const QByteArray& section) const;
    // Index of the key's piece within the section starting at header index, or -1.
    int FindKey(int header, const QByteArray& key) const;
    const Piece* FindValue(const QByteArray& section, const QByteArray& key) const;
    // value: without line breaks; written after the "=" as it is.
    void Put(const QByteArray& section, const QByteArray& key, const QByteArray& value);

    QByteArray FText;
    std::vector<Piece> FPieces;
    QByteArray FLineEnd = "\n";  // for the lines a write adds
    bool FByteOrderMark = false; // kept when the file is written back
};
