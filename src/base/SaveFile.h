#pragma once
// Every file the program writes goes through WriteFileReplacing: the bytes go to a temporary
// file beside the target, are flushed to the disk and renamed over the target, so the target
// is at every moment either the old file whole or the new one complete.
//
// The temporary file has one fixed name per target, "<target>.saving", so a save that was cut
// short (the program killed, the power gone) leaves at most that one file, and the next save of
// the same target takes it over. Saves into one folder take turns under a lock on the folder,
// so two programs saving the same target at once never write into each other's copy.
//
// A target that is a symbolic link is saved through it: the file it points to is replaced (its
// "<file>.saving" beside it) and the link stays. A target that is a folder, a pipe or a device
// is refused and left as it is.
#include <QByteArray>
#include <QString>
#include <functional>

class QFile;

namespace kx
{

QString SavingName(const QString& target);

// False with the reason in *error when the file cannot be written; the old file then stays.
bool WriteFileReplacing(const QString& target, const QByteArray& bytes, QString* error = nullptr);

// The same for content too large to hold at once: produce hands it over piece by piece to the
// writer it is given, and returns false (as the writer does when a write failed) to give up.
using TChunkWriter = std::function<bool(const char* data, qint64 size)>;
bool WriteFileReplacingWith(const QString& target, const std::function<bool(const TChunkWriter&)>& produce,
                            QString* error = nullptr);

// Removes the "<target>.saving" that a save cut short left behind, unless a save into that
// folder is running now (it holds the folder's lock). Only for files this program saves: the
// name alone does not tell whose a ".saving" is.
void RemoveStaleSaving(const QString& target);

// What has been written to an open file goes to the disk too (flushed, then its data synced),
// so that a power cut loses no more than a kill does. Empty, or why not.
QString SyncToDisk(QFile& file);

} // namespace kx
