#include "IniFile.h"

#include "SaveFile.h"

#include <QFile>
#include <limits>

namespace
{

const QByteArray kUtf8Bom = "\xEF\xBB\xBF";

// Offsets into the copy are 32 bits wide.
constexpr qsizetype kMaxText = std::numeric_limits<quint32>::max();

bool SameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What a line (without its line end) is: "[name]" a section header, "key=value" a key line
// unless it is a comment, anything else kept as it is.
enum class TLine { Other, Section, Key };

TLine Classify(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed.startsWith('[') && trimmed.contains(']'))
        return TLine::Section;
    if (trimmed.indexOf('=') > 0 && !trimmed.startsWith(';') && !trimmed.startsWith('#'))
        return TLine::Key;
    return TLine::Other;
}

// The line without its line end: the "\n" and the CRs before it (a line may end in several).
QByteArrayView WithoutLineEnd(QByteArrayView line)
{
    qsizetype n = line.size();
    if (n > 0 && line.at(n - 1) == '\n')
        --n;
    while (n > 0 && line.at(n - 1) == '\r')
        --n;
    return line.first(n);
}

} // namespace

bool TIniFile::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxText) {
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
    FPieces.clear();
    // Some Windows editors put a byte order mark in front; it would hide the first section.
    FText = text.size() > kMaxText ? QByteArray() : text;
    FByteOrderMark = FText.startsWith(kUtf8Bom);
    FLineEnd = FText.contains("\r\n") ? "\r\n" : "\n";

    // Two passes: the first counts the pieces, so the list is made once at its size.
    const auto scan = [this](auto&& take) {
        qsizetype pos = FByteOrderMark ? kUtf8Bom.size() : 0;
        TPieceKind last = TPieceKind::Section; // anything but Other: the first line starts a piece
        while (pos < FText.size()) {
            const qsizetype nl = FText.indexOf('\n', pos);
            const qsizetype end = nl < 0 ? FText.size() : nl + 1;
            const QByteArrayView line = QByteArrayView(FText).sliced(pos, end - pos);
            const TLine what = Classify(WithoutLineEnd(line));
            const TPieceKind kind = what == TLine::Section ? TPieceKind::Section
                                    : what == TLine::Key   ? TPieceKind::Key
                                                           : TPieceKind::Other;
            // Runs of other lines make one piece.
            take(pos, end - pos, kind, kind == TPieceKind::Other && last == TPieceKind::Other);
            last = kind;
            pos = end;
        }
    };
    size_t count = 0;
    scan([&count](qsizetype, qsizetype, TPieceKind, bool joins) { count += joins ? 0 : 1; });
    FPieces.reserve(count);
    scan([this](qsizetype pos, qsizetype length, TPieceKind kind, bool joins) {
        if (joins)
            FPieces.back().length += quint32(length);
        else
            FPieces.push_back({quint32(pos), quint32(length), kind});
    });
}

QByteArray TIniFile::Text() const
{
    QByteArray out = FByteOrderMark ? kUtf8Bom : QByteArray();
    qsizetype size = out.size();
    for (const Piece& piece : FPieces)
        size += piece.length;
    out.reserve(size);
    for (const Piece& piece : FPieces)
        out += PieceText(piece);
    return out;
}

QByteArrayView TIniFile::PieceText(const Piece& piece) const
{
    return QByteArrayView(FText).sliced(piece.start, piece.length);
}

QByteArrayView TIniFile::SectionName(const Piece& piece) const
{
    const QByteArrayView line = WithoutLineEnd(PieceText(piece)).trimmed();
    return line.sliced(1, line.indexOf(']') - 1).trimmed();
}

QByteArrayView TIniFile::KeyName(const Piece& piece) const
{
    const QByteArrayView line = WithoutLineEnd(PieceText(piece)).trimmed();
    return line.first(line.indexOf('=')).trimmed();
}

QByteArrayView TIniFile::Value(const Piece& piece) const
{
    const QByteArrayView line = WithoutLineEnd(PieceText(piece)).trimmed();
    return line.sliced(line.indexOf('=') + 1).trimmed();
}

TIniFile::Piece TIniFile::Append(const QByteArray& text, TPieceKind kind)
{
    const Piece piece{quint32(FText.size()), quint32(text.size()), kind};
    FText += text;
    return piece;
}

void TIniFile::EndLineBefore(size_t index)
{
    if (index == 0)
        return;
    Piece& before = FPieces[index - 1];
    const QByteArrayView text = PieceText(before);
    if (text.endsWith('\n'))
        return;
    // The last line of a file that has no line end gets one; a line ending in CRs keeps them.
    const QByteArray ended = text.toByteArray() + (text.endsWith('\r') ? QByteArray("\n") : FLineEnd);
    before = Append(ended, before.kind);
}

int TIniFile::FindSection(const QByteArray& section) const
{
    for (size_t i = 0; i < FPieces.size(); ++i)
        if (FPieces[i].kind == TPieceKind::Section && SameName(SectionName(FPieces[i]), section))
            return static_cast<int>(i);
    return -1;
}

int TIniFile::FindKey(int header, const QByteArray& key) const
{
    for (size_t i = header + 1; i < FPieces.size() && FPieces[i].kind != TPieceKind::Section; ++i)
        if (FPieces[i].kind == TPieceKind::Key && SameName(KeyName(FPieces[i]), key))
            return static_cast<int>(i);
    return -1;
}

const TIniFile::Piece* TIniFile::FindValue(const QByteArray& section, const QByteArray& key) const
{
    const int header = FindSection(section);
    const int at = header < 0 ? -1 : FindKey(header, key);
    return at < 0 ? nullptr : &FPieces[at];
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
    const Piece* piece = FindValue(section, key);
    return piece ? Value(*piece).toByteArray() : def;
}

QByteArray TIniFile::ReadUntrimmed(const QByteArray& section, const QByteArray& key,
                                   const QByteArray& def) const
{
    const Piece* piece = FindValue(section, key);
    if (!piece)
        return def;
    // Nothing before the key holds a "=", so the first one is the key's.
    const QByteArrayView line = WithoutLineEnd(PieceText(*piece));
    return line.sliced(line.indexOf('=') + 1).toByteArray();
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

void TIniFile::Put(const QByteArray& section, const QByteArray& key, const QByteArray& clean)
{
    int header = FindSection(section);
    if (header < 0) {
        EndLineBefore(FPieces.size());
        FPieces.push_back(Append('[' + section + ']' + FLineEnd, TPieceKind::Section));
        header = static_cast<int>(FPieces.size()) - 1;
    }
    const int at = FindKey(header, key);
    if (at >= 0) {
        // The key keeps its spelling and its line its own line end.
        Piece& piece = FPieces[size_t(at)];
        const QByteArrayView text = PieceText(piece);
        const QByteArray lineEnd = text.sliced(WithoutLineEnd(text).size()).toByteArray();
        piece = Append(KeyName(piece).toByteArray() + '=' + clean + lineEnd, TPieceKind::Key);
        return;
    }
    // After the last key line of the section, so blank lines and comments before the next
    // section stay where they were.
    size_t insertAt = size_t(header) + 1;
    for (size_t i = size_t(header) + 1; i < FPieces.size() && FPieces[i].kind != TPieceKind::Section; ++i)
        if (FPieces[i].kind == TPieceKind::Key)
            insertAt = i + 1;
    EndLineBefore(insertAt);
    FPieces.insert(FPieces.begin() + qsizetype(insertAt),
                   Append(key + '=' + clean + FLineEnd, TPieceKind::Key));
}

void TIniFile::WriteInteger(const QByteArray& section, const QByteArray& key, int value)
{
    WriteString(section, key, QByteArray::number(value));
}

void TIniFile::WriteBool(const QByteArray& section, const QByteArray& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}
