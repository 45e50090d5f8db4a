#pragma once
// TCalibrationBackup saves the indicator's calibration (five blocks the program does not
// look into) to a .cal file with a header naming the program and the indicator and a
// checksum over the blocks, and sends such a file back after checking it.
#include <QByteArray>
#include <QList>
#include <QString>

class TCalibrationFrame;
class TdataM90;

// The program as a backup names it: product name and version (major, ".", minor and
// release, so file version 1.2.0.0 gives 1.20).
struct TViewerVersion {
    QByteArray product;
    QByteArray version;
};
// Read from the running program's own version information.
TViewerVersion GetViewerVersion();

class TCalibrationBackup
{
public:
    static constexpr int BlockCount = 5;
    static inline const QString FileFilter = QStringLiteral("Calibration files (*.cal);;All files (*.*)");

    explicit TCalibrationBackup(TCalibrationFrame& frame, TViewerVersion viewer = GetViewerVersion());

    // The two page buttons: a file dialog, then the save or the load in the calibration frame.
    void btnBackupCalClick();
    void btnRestoreCalClick();
    // The same without the file dialog (the command line names the file); the number of
    // blocks saved.
    int Backup(const QString& fileName);
    // True when the blocks were sent (and the settings then read again).
    bool Restore(const QString& fileName);

    // "BCA%d=%s" for every block that could be read, warning about the others.
    QList<QByteArray> ReadCalibrationBlocks();
    // Sends every line's value as "BCA%s;", whatever becomes of the one before.
    void WriteCalibrationBlocks(const QList<QByteArray>& list);
    // "BCA%s;" for a line "BCA%d=%s".
    static QByteArray BlockCommand(const QByteArray& line);
    // 165 plus every byte of the text, each line ended by CR LF.
    static qint32 CalibrationChecksum(const QList<QByteArray>& list);

    // The number of blocks saved (blocks that could not be read are left out).
    int SaveCalibrationFile(const QString& fileName);
    // The file itself: a header naming the program and the indicator, the "BCA%d=%s" lines and
    // their checksum, written through a temporary file and a rename.
    static void WriteCalibrationFile(const QString& fileName, const TViewerVersion& viewer,
                                     const TdataM90& record, const QList<QByteArray>& list);
    // Asks about a wrong checksum and every difference of program or indicator; No to any
    // sends nothing and gives false.
    bool LoadCalibrationFile(const QString& fileName);

private:
    bool ConfirmDifferences(const class TIniFile& file, const QList<QByteArray>& list);

    TCalibrationFrame& FFrame;
    TViewerVersion FViewer;
};
