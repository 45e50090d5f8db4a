#pragma once
// The settings file (".qis"): the record's setting commands, one a line, each ended by
// CR LF. Lines are read back whatever their line ends (CR LF, LF or CR).
#include <QByteArray>
#include <QList>
#include <QString>

namespace SettingsFile
{

inline const QString OpenTitle = QStringLiteral("Open Indicator Setting File");
inline const QString SaveTitle = QStringLiteral("Save Indicator Setting File");
inline const QString Extension = QStringLiteral("qis");
inline const QString Filter = QStringLiteral("Indicator Settings (*.qis);;All Files (*)");

// A settings file is a few kilobytes; a larger one is refused before it is read.
constexpr qint64 MaxFileSize = 1024 * 1024;

// The lines of the file without their line ends; throws kx::ViewerError when it cannot be read
// or is larger than MaxFileSize.
QList<QByteArray> Read(const QString& path);
// The message that refuses a file of `size` bytes (unknown: below 0), named `name`.
QString TooLargeText(const QString& name, qint64 size);
// Splits text at CR LF, LF and CR alike; a last line without its end still counts.
QList<QByteArray> SplitLines(const QByteArray& text);
// Writes the lines with CR LF through a temporary file renamed over path, so a failed save
// leaves the old file whole; throws kx::ViewerError on failure.
void Write(const QString& path, const QList<QByteArray>& lines);
// Writes bytes through a temporary file renamed over path; throws kx::ViewerError on failure.
void WriteWhole(const QString& path, const QByteArray& bytes);
// The name chosen in a save dialog with the extension added when it has none.
QString WithExtension(const QString& path, const QString& extension = Extension);

} // namespace SettingsFile
