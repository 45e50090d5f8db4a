#pragma once
// The calibration report: a short text a technician files after working on a scale: when,
// which indicator, its weighing mode, every calibration action of the run with what was sent
// and the status codes seen, and the checksum of the indicator's calibration blocks.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

class TCalibrationFrame;
class TCalibrationLog;
class TdataM90;

class TCalibrationReport
{
public:
    static inline const QString FileFilter = QStringLiteral("Text files (*.txt);;All files (*.*)");

    explicit TCalibrationReport(TCalibrationFrame& frame) : FFrame(frame) {}

    // "Save Calibration Report...": reads the blocks' checksum, asks for a file name, writes.
    void SaveReportClick();

    // The report's text; no checksum when the blocks could not be read.
    static QByteArray ReportText(const QDateTime& when, const TdataM90& record, const TCalibrationLog& log,
                                 std::optional<qint32> blocksChecksum);
    // Written through a temporary file renamed over fileName.
    static void WriteReport(const QString& fileName, const QByteArray& text);

private:
    TCalibrationFrame& FFrame;
};
