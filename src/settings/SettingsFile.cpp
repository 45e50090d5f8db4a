/*
 * Reads and writes settings files as lists of byte lines. Read checks the size, loads the whole
 * file and splits it; Write joins lines and hands the bytes to WriteWhole, which replaces the
 * file. Failures leave as kx::ViewerError with the path and the reason.
 */
#include "SettingsFile.h"

#include "SaveFile.h"
#include "ViewerError.h"

#include <QFile>
#include <QFileInfo>

namespace SettingsFile
{

QList<QByteArray> SplitLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise add an empty line; a blank line of
        // its own is kept.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString TooLargeText(const QString& name, qint64 size)
{
    const QString bytes = size >= 0 ? QStringLiteral("%1 bytes; ").arg(size) : QString();
    return QStringLiteral("%1 is too large for a settings file (%2a settings file is at most 1 MB)")
        .arg(name, bytes);
}

QList<QByteArray> Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw kx::ViewerError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    if (file.size() > MaxFileSize)
        throw kx::ViewerError(TooLargeText(QStringLiteral("File \"%1\"").arg(path), file.size()));
    const QByteArray text = file.readAll();
    // readAll returns what it got even after an error, so a partial read shows only here.
    if (file.error() != QFileDevice::NoError)
        throw kx::ViewerError(QStringLiteral("Read error on file \"%1\". %2").arg(path, file.errorString()));
    return SplitLines(text);
}

void WriteWhole(const QString& path, const QByteArray& bytes)
{
    QString why;
    if (!kx::WriteFileReplacing(path, bytes, &why))
        throw kx::ViewerError(QStringLiteral("Write error on file \"%1\". %2").arg(path, why));
}

void Write(const QString& path, const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    WriteWhole(path, bytes);
}

QString WithExtension(const QString& path, const QString& extension)
{
    // An empty path, a cancelled dialog, stays empty for the caller to test. "site.v2" already has
    // a suffix and stays as it is.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace SettingsFile
