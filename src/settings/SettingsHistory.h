#pragma once
// TSettingsHistory: the backups the program keeps of what each indicator held before it was
// changed, one folder per serial number under one root, each file named by the date and time
// it was made (2026-12-30T15-20-05.qis for settings, .cal for calibration), so that names
// sort by age.
#include <QDateTime>
#include <QList>
#include <QString>

class TdataM90;

class TSettingsHistory
{
public:
    enum class TKind { Settings, Calibration };

    struct TBackup {
        QString serial; // the unit's folder name
        QString path;
        QDateTime when; // local time, from the file name
        TKind kind = TKind::Settings;
    };
    struct TUnit {
        QString serial; // the folder name
        QString folder;
        int backups = 0;
        QDateTime latest; // invalid when the folder holds none
    };

    explicit TSettingsHistory(QString root) : FRoot(std::move(root)) {}
    const QString& Root() const { return FRoot; }

    // Every unit with a folder, by serial number.
    QList<TUnit> Units() const;
    // The backups of one unit (by serial number or folder name), oldest first.
    QList<TBackup> Backups(const QString& serial) const;

    // The name of a unit's folder: the serial number with every character but letters,
    // digits, "-" and "_" made "_" (a serial number comes from the indicator and must not
    // lead out of the root); "unknown" for none.
    static QString FolderName(const QByteArray& serial);
    // "settings" or "calibration".
    static QString KindName(TKind kind);
    static QString Suffix(TKind kind);

    // Reserves the file for a new backup of the unit made at `when` (the unit's folder is made
    // when missing; a name taken already gets "-2", "-3" ...), and returns its path. Throws
    // kx::ViewerError naming the folder when it cannot be made or written into.
    QString NewBackup(const QByteArray& serial, TKind kind, const QDateTime& when) const;
    // Keeps `held`, what the indicator holds, as a settings file in its unit's folder; the
    // path. Throws kx::ViewerError when it cannot.
    QString SaveSettings(const TdataM90& held, const QDateTime& when) const;

private:
    QString FRoot;
};
