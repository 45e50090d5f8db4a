#pragma once
// TCalibrationBackup saves the indicator's calibration (five blocks the program does not
// look into) to a .cal file with a header naming the program and the indicator and a
// checksum over the blocks, and sends such a file back after checking it.
#include "TransactResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TCalibrationFrame;
class TIniFile;
class TSettingsHistory;
class TdataM90;

// The program as a backup names it: product name and version (major, ".", minor and
// release, so file version 1.2.0.0 gives 1.20).
struct TViewerVersion {
    QByteArray product;
    QByteArray version;
};
// Read from the running program's own version information.
TViewerVersion GetViewerVersion();

// A block that could not be read, or that the indicator did not take, and what became of
// the exchange.
struct TBlockFailure {
    int block = 0;
    QByteArray command;
    TTransactResult result = TTransactResult::NoAnswer;
};

// What a file holds that differs from the program or the indicator, in the order a restore
// asks about it.
enum class TCalDifference : quint8 {
    Checksum,
    Viewer,
    ViewerVersion,
    IndicatorModel,
    IndicatorVersion,
    SerialNo,
};

// A .cal file read for a restore: every block can be sent as it stands.
struct TRestoreFile {
    QString name;
    QList<QByteArray> list; // "BCA%d=%s" for the five blocks, a missing one empty
    QList<TCalDifference> differences;
};

// The blocks read from the indicator, and those that could not be.
struct TBlockRead {
    QList<QByteArray> list; // "BCA%d=%s" for every block read
    QList<TBlockFailure> failures;
};

class TCalibrationBackup
{
public:
    static constexpr int BlockCount = 5;
    static inline const QString FileFilter = QStringLiteral("Calibration files (*.cal);;All files (*.*)");

    explicit TCalibrationBackup(TCalibrationFrame& frame, TViewerVersion viewer = GetViewerVersion());

    // Where a restore first keeps the calibration the indicator holds; none (the default): no
    // backup. A restore whose backup cannot be made sends nothing and raises why.
    void SetHistory(const TSettingsHistory* history) { FHistory = history; }
    // The backup the last restore made; empty when it made none.
    const QString& LastBackup() const { return FLastBackup; }

    // The two page buttons: a file dialog, then the save or the load in the calibration frame.
    void btnBackupCalClick();
    void btnRestoreCalClick();
    // The backup without the file dialog: the blocks that could not be read (left out of the
    // file; warned about one by one when warn is set). A lost line ends it at once, raising
    // "Connection to the indicator lost", and writes no file.
    QList<TBlockFailure> Backup(const QString& fileName, bool warn = true);
    // The window's restore without the file dialog: asks about every difference, sends the
    // blocks and asks the save question. True when every block was taken (the settings are
    // then read again); raises, naming the blocks, when one was not.
    bool Restore(const QString& fileName);
    // The command line's restore: the file's differences are accepted already, so nothing is
    // asked. Sends every block, stores the calibration with "TDD1;" and reads the settings
    // again; raises, naming the blocks, when one was not taken, and then stores nothing.
    void RestoreAccepted(const TRestoreFile& file);

    // Reads a file for a restore; raises when it cannot be restored: unreadable, without
    // blocks or without its checksum, or with a block that cannot be sent as it stands.
    TRestoreFile ReadRestoreFile(const QString& fileName) const;
    // "Stored checksum is incorrect", "KX7300 serial number is different", ...
    static QString DifferenceText(TCalDifference difference);

    // "BCA%d=%s" for every block read, each exactly as the indicator gave it.
    TBlockRead ReadCalibrationBlocks(bool warn);
    // Sends every line's value as "BCA%s;", going on after a block that was not taken; the
    // blocks that were not. A lost line ends it at once, raising "Connection to the indicator
    // lost".
    QList<TBlockFailure> WriteCalibrationBlocks(const QList<QByteArray>& list);
    // "BCA%s;" for a line "BCA%d=%s".
    static QByteArray BlockCommand(const QByteArray& line);
    // Whether a block's content can go back as one command: no ';', no control character.
    static bool Sendable(const QByteArray& content);
    // 165 plus every byte of the text, each line ended by CR LF.
    static qint32 CalibrationChecksum(const QList<QByteArray>& list);

    // "Block 2", "Blocks 1 and 3", "Blocks 0, 2 and 4".
    static QString BlockNames(const QList<TBlockFailure>& failures);
    // What became of each exchange: "the indicator refused BCA1; BCA3 not answered".
    static QString FailureDetails(const QList<TBlockFailure>& failures);

    // The blocks that could not be read (their keys are left empty).
    QList<TBlockFailure> SaveCalibrationFile(const QString& fileName, bool warn);
    // The file itself: a header naming the program and the indicator, the "BCA%d=%s" lines and
    // their checksum, written through a temporary file and a rename. Keys of blocks not in the
    // list are emptied, so an older backup's block does not stay behind.
    static void WriteCalibrationFile(const QString& fileName, const TViewerVersion& viewer,
                                     const TdataM90& record, const QList<QByteArray>& list);
    // Asks about a wrong checksum and every difference of program or indicator; No to any
    // sends nothing and gives false. True when every block was taken.
    bool LoadCalibrationFile(const QString& fileName);

private:
    void BackUpBeforeRestore();
    void LogBackup(const QList<TBlockFailure>& failures, const QString& fileName);

    TCalibrationFrame& FFrame;
    TViewerVersion FViewer;
    const TSettingsHistory* FHistory = nullptr;
    QString FLastBackup;
};
