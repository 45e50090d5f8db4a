#pragma once
// TIniFile holds a whole INI file in memory: sections, key=value lines, comments and the
// order of lines are kept; section and key names are compared without regard to case.
#include <QByteArray>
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
    struct Line {
        QByteArray text;    // the line as read, without its line end
        QByteArray section; // for a section header: its name
        QByteArray key;     // for a key line: its name (trimmed)
        QByteArray value;   // for a key line: its value (trimmed)
        bool isSection = false;
        bool isKey = false;
    };

    // Index of the first header of section, or -1.
    int FindSection(const QByteArray& section) const;
    // Index of the key's line within the section starting at header index, or -1.
    int FindKey(int header, const QByteArray& key) const;
    const Line* FindValue(const QByteArray& section, const QByteArray& key) const;
    // value: without line breaks; stored as the line's text, and trimmed as its value.
    void Put(const QByteArray& section, const QByteArray& key, const QByteArray& value);

    std::vector<Line> FLines;
    QByteArray FLineEnd = "\n";
    bool FByteOrderMark = false; // kept when the file is written back
};
