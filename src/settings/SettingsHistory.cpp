/*
 * Keeps backups as plain files with no index beside them: the folder tree under the root is the
 * only record, read afresh by each listing. A save turns the serial number into a folder name,
 * reserves a new file there under the time's name, then writes the commands into it. Listing goes
 * the other way, taking time and counter back out of the file names and sorting by them.
 */
#include "SettingsHistory.h"

#include "SettingsFile.h"
#include "SettingsRecord.h"
#include "ViewerError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace
{

// Dashes stand in the time too, because a colon is not allowed in Windows file names.
const QString kStampFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss");
// Ten characters of date, the T and eight of time; ParseName cuts names at this length, so it must
// change together with the format.
constexpr int kStampLength = 19;

// The time a backup's name carries, and the number a name taken already added ("-2").
bool ParseName(const QString& fileName, QDateTime* when, int* counter)
{
    // Only the last suffix goes: "2026-12-30T15-20-05-2.qis" leaves the stamp followed by "-2",
    // which gives counter 2.
    const QString base = QFileInfo(fileName).completeBaseName();
    *when = QDateTime::fromString(base.left(kStampLength), kStampFormat);
    if (!when->isValid())
        return false;
    *counter = 1;
    // A stamp that parsed fills all 19 characters, so beyond this test the name is longer and has
    // a character at kStampLength.
    if (base.size() == kStampLength)
        return true;
    bool ok = false;
    *counter = base.mid(kStampLength + 1).toInt(&ok);
    return base[kStampLength] == QLatin1Char('-') && ok;
}

} // namespace

QString TSettingsHistory::FolderName(const QByteArray& serial)
{
    QString name;
    for (const char c : serial.trimmed()) {
        // A name already made here passes through unchanged, which lets Backups take a serial
        // number or a folder name alike.
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '-' || c == '_';
        name += plain ? QLatin1Char(c) : QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QString TSettingsHistory::KindName(TKind kind)
{
    return kind == TKind::Settings ? QStringLiteral("settings") : QStringLiteral("calibration");
}

QString TSettingsHistory::Suffix(TKind kind)
{
    return kind == TKind::Settings ? QStringLiteral("qis") : QStringLiteral("cal");
}

QList<TSettingsHistory::TUnit> TSettingsHistory::Units() const
{
    QList<TUnit> units;
    const QDir root(FRoot);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        TUnit unit;
        unit.serial = name;
        unit.folder = root.filePath(name);
        const QList<TBackup> backups = Backups(name);
        unit.backups = int(backups.size());
        // The list is sorted oldest first, so its last entry is the newest.
        if (!backups.isEmpty())
            unit.latest = backups.last().when;
        units.append(unit);
    }
    return units;
}

QList<TSettingsHistory::TBackup> TSettingsHistory::Backups(const QString& serial) const
{
    const QDir folder(QDir(FRoot).filePath(FolderName(serial.toLatin1())));
    struct TEntry {
        TBackup backup;
        int counter;
    };
    QList<TEntry> entries;
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("*.qis"), QStringLiteral("*.cal")}, QDir::Files)) {
        TEntry entry;
        // A file whose name carries no stamp is left out of the list, not reported.
        if (!ParseName(file.fileName(), &entry.backup.when, &entry.counter))
            continue;
        entry.backup.serial = folder.dirName();
        entry.backup.path = file.filePath();
        entry.backup.kind = file.suffix() == Suffix(TKind::Settings) ? TKind::Settings : TKind::Calibration;
        entries.append(entry);
    }
    // Counters compare as numbers, since by text "-10" would come before "-2". The path settles
    // what is left, such as a .cal and a .qis of the same second.
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        if (a.backup.when != b.backup.when)
            return a.backup.when < b.backup.when;
        if (a.counter != b.counter)
            return a.counter < b.counter;
        return a.backup.path < b.backup.path;
    });
    QList<TBackup> backups;
    for (const TEntry& entry : entries)
        backups.append(entry.backup);
    return backups;
}

QString TSettingsHistory::NewBackup(const QByteArray& serial, TKind kind, const QDateTime& when) const
{
    const QString folder = QDir(FRoot).filePath(FolderName(serial));
    if (!QDir().mkpath(folder))
        throw kx::ViewerError(QStringLiteral("the folder %1 cannot be made").arg(folder));
    const QString stamp = when.toString(kStampFormat);
    for (int counter = 1; counter < 1000; ++counter) {
        const QString name = counter == 1 ? stamp : QStringLiteral("%1-%2").arg(stamp).arg(counter);
        // The suffix is part of the name tried, so both kinds can hold the same stamp. The file
        // stays behind empty and closed, for the caller to fill.
        QFile file(QDir(folder).filePath(name + QLatin1Char('.') + Suffix(kind)));
        // Made new or not at all: another run backing up the same unit in the same second
        // takes the next name instead of this one.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        // A file that exists means the name is taken and the next counter is tried; otherwise the
        // folder refuses the write, and further names would not help.
        if (!file.exists())
            throw kx::ViewerError(
                QStringLiteral("cannot write into the folder %1: %2").arg(folder, file.errorString()));
    }
    throw kx::ViewerError(QStringLiteral("too many backups named %1 in %2").arg(stamp, folder));
}

QString TSettingsHistory::SaveSettings(const TdataM90& held, const QDateTime& when) const
{
    const QString path = NewBackup(held.UnitSerial, TKind::Settings, when);
    // GetCommands is inside the try as well, so whatever throws after the name is reserved also
    // removes the file.
    try {
        SettingsFile::Write(path, held.GetCommands());
    } catch (...) {
        QFile::remove(path); // no empty file passes for a backup
        throw;
    }
    return path;
}
