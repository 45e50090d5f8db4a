#include "IniFile.h"

#include "SaveFile.h"

#include <QFile>

namespace
{

const QByteArray kUtf8Bom = "\xEF\xBB\xBF";

bool SameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool TIniFile::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        SetText({});
        return false;
    }
    SetText(file.readAll());
    return true;
}

bool TIniFile::Save(const QString& fileName, QString* error) const
{
    return kx::WriteFileReplacing(fileName, Text(), error);
}

void TIniFile::SetText(const QByteArray& text)
{
    FLines.clear();
    FLineEnd = text.contains("\r\n") ? "\r\n" : "\n";
    // Some Windows editors put a byte order mark in front; it would hide the first section.
    FByteOrderMark = text.startsWith(kUtf8Bom);
    QList<QByteArray> raw = (FByteOrderMark ? text.mid(kUtf8Bom.size()) : text).split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast(); // the line end after the last line
    for (QByteArray& rawLine : raw) {
        if (rawLine.endsWith('\r'))
            rawLine.chop(1);
        Line line;
        line.text = rawLine;
        const QByteArray trimmed = rawLine.trimmed();
        const int eq = trimmed.indexOf('=');
        if (trimmed.startsWith('[') && trimmed.contains(']')) {
            line.isSection = true;
            line.section = trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
        } else if (eq > 0 && !trimmed.startsWith(';') && !trimmed.startsWith('#')) {
            line.isKey = true;
            line.key = trimmed.left(eq).trimmed();
            line.value = trimmed.mid(eq + 1).trimmed();
        }
        FLines.push_back(std::move(line));
    }
}

QByteArray TIniFile::Text() const
{
    QByteArray out = FByteOrderMark ? kUtf8Bom : QByteArray();
    for (const Line& line : FLines)
        out += line.text + FLineEnd;
    return out;
}

int TIniFile::FindSection(const QByteArray& section) const
{
    for (size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].isSection && SameName(FLines[i].section, section))
            return static_cast<int>(i);
    return -1;
}

int TIniFile::FindKey(int header, const QByteArray& key) const
{
    for (size_t i = header + 1; i < FLines.size() && !FLines[i].isSection; ++i)
        if (FLines[i].isKey && SameName(FLines[i].key, key))
            return static_cast<int>(i);
    return -1;
}

const TIniFile::Line* TIniFile::FindValue(const QByteArray& section, const QByteArray& key) const
{
    const int header = FindSection(section);
    const int at = header < 0 ? -1 : FindKey(header, key);
    return at < 0 ? nullptr : &FLines[at];
}

bool TIniFile::SectionExists(const QByteArray& section) const
{
    return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QByteArray& section, const QByteArray& key) const
{
    return FindValue(section, key) != nullptr;
}

QByteArray TIniFile::ReadString(const QByteArray& section, const QByteArray& key, const QByteArray& def) const
{
    const Line* line = FindValue(section, key);
    return line ? line->value : def;
}

QByteArray TIniFile::ReadUntrimmed(const QByteArray& section, const QByteArray& key,
                                   const QByteArray& def) const
{
    const Line* line = FindValue(section, key);
    // Nothing before the key holds a "=", so the first one is the key's.
    return line ? line->text.mid(line->text.indexOf('=') + 1) : def;
}

int TIniFile::ReadInteger(const QByteArray& section, const QByteArray& key, int def) const
{
    bool ok = false;
    const int value = ReadString(section, key, {}).toInt(&ok, 10);
    return ok ? value : def;
}

bool TIniFile::ReadBool(const QByteArray& section, const QByteArray& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    // A line break in a value would split it into lines of its own.
    QByteArray clean = value;
    clean.replace('\r', ' ').replace('\n', ' ');
    Put(section, key, clean.trimmed());
}

void TIniFile::WriteUntrimmed(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    QByteArray clean = value;
    clean.replace('\r', ' ').replace('\n', ' ');
    Put(section, key, clean);
}

void TIniFile::Put(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    const QByteArray trimmed = value.trimmed();
    int header = FindSection(section);
    if (header < 0) {
        Line head;
        head.isSection = true;
        head.section = section;
        head.text = '[' + section + ']';
        FLines.push_back(head);
        header = static_cast<int>(FLines.size()) - 1;
    }
    const int at = FindKey(header, key);
    if (at >= 0) {
        Line& line = FLines[at];
        line.value = trimmed;
        line.text = line.key + '=' + value;
        return;
    }
    // After the last key line of the section, so blank lines and comments before the next
    // section stay where they were.
    size_t insertAt = header + 1;
    for (size_t i = header + 1; i < FLines.size() && !FLines[i].isSection; ++i)
        if (FLines[i].isKey)
            insertAt = i + 1;
    Line line;
    line.isKey = true;
    line.key = key;
    line.value = trimmed;
    line.text = key + '=' + value;
    FLines.insert(FLines.begin() + insertAt, line);
}

void TIniFile::WriteInteger(const QByteArray& section, const QByteArray& key, int value)
{
    WriteString(section, key, QByteArray::number(value));
}

void TIniFile::WriteBool(const QByteArray& section, const QByteArray& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}
