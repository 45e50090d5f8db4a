/*
 * Builds the calibration report as CR LF text and saves it. SaveReportClick reads the blocks for
 * their checksum when connected, asks for a name, then hands the working settings and the log to
 * ReportText and the result to WriteReport. The checksum is optional throughout, so a failed block
 * read does not stop the report.
 */
#include "CalibrationReport.h"

#include "CalibrationBackup.h"
#include "CalibrationFrame.h"
#include "CalibrationLog.h"
#include "CommandLink.h"
#include "DialogService.h"
#include "SaveFile.h"
#include "SettingsLists.h"
#include "SettingsModel.h"
#include "ViewerError.h"

#include <QFileInfo>

namespace
{

QByteArray Stamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
}

QByteArray EntryLines(const TCalibrationEntry& entry)
{
    // Begin leaves the outcome empty, so an entry whose End has not run is printed as
    // "unfinished".
    QByteArray text = Stamp(entry.started) + "  " + entry.action.toLatin1() + ": " +
                      (entry.outcome.isEmpty() ? QByteArray("unfinished") : entry.outcome.toLatin1()) +
                      "\r\n";
    if (!entry.sent.isEmpty())
        text += "    sent: " + entry.sent.join(' ') + "\r\n";
    if (!entry.statuses.isEmpty()) {
        QByteArray codes;
        // The separator goes in front of every code but the first: 3 and 7 give "3 7".
        for (const int code : entry.statuses)
            codes += (codes.isEmpty() ? "" : " ") + QByteArray::number(code);
        text += "    status codes: " + codes + "\r\n";
    }
    return text;
}

} // namespace

QByteArray TCalibrationReport::ReportText(const QDateTime& when, const TdataM90& record,
                                          const TCalibrationLog& log, std::optional<qint32> blocksChecksum)
{
    QByteArray text = "KX7300 calibration report\r\n\r\n";
    text += "Date:              " + Stamp(when) + "\r\n";
    text += "Indicator:         " + record.UnitName + ", serial number " + record.UnitSerial +
            ", software version " + record.UnitVersion + ", unit " +
            QByteArray::number(record.NetworkAddress) + "\r\n";
    text +=
        "Weighing mode:     " + SettingsLists::Entry(SettingsLists::WeighMode(), record.WeighMode) + "\r\n";
    text += "Units:             " + SettingsLists::Entry(SettingsLists::Units(), record.Units) + "\r\n";
    text +=
        "Blocks checksum:   " +
        (blocksChecksum ? QByteArray::number(*blocksChecksum) : QByteArray("(blocks could not be read)")) +
        "\r\n\r\n";
    text += "Calibration actions:\r\n";
    if (log.Entries().isEmpty())
        text += "    (none in this session)\r\n";
    for (const TCalibrationEntry& entry : log.Entries())
        text += EntryLines(entry);
    return text;
}

void TCalibrationReport::WriteReport(const QString& fileName, const QByteArray& text)
{
    if (!kx::WriteFileReplacing(fileName, text))
        throw kx::ViewerError(QStringLiteral("Unable to write to %1").arg(fileName));
}

void TCalibrationReport::SaveReportClick()
{
    std::optional<qint32> checksum;
    // Taken before the block read and the dialog, so the report bears the time of the click
    // however long those last.
    const QDateTime when = QDateTime::currentDateTime();
    // Without a connection the report still lists what was done, without the checksum.
    if (FFrame.Link().Connected()) {
        // No log entry is begun here, so reading the blocks does not add itself to the actions
        // listed.
        FFrame.Run([&] {
            TCalibrationBackup backup(FFrame);
            try {
                const QList<QByteArray> blocks = backup.ReadCalibrationBlocks(true).list;
                // With a block missing, the sum would cover fewer lines and could not be compared
                // with a full one, so four blocks out of five give no checksum.
                if (blocks.size() == TCalibrationBackup::BlockCount)
                    checksum = TCalibrationBackup::CalibrationChecksum(blocks);
            } catch (const kx::ViewerError&) {
                // The line went down (the link has said so): the report goes without the checksum.
            }
            // Reading the blocks changes no calibration, so Run need not read the settings again.
            return false;
        });
    }
    QString name = kx::dialogs().getSaveFileName(QStringLiteral("Save Calibration Report"), {}, FileFilter);
    if (name.isEmpty())
        return;
    // A name without a suffix gets one: "scale" becomes "scale.txt", while "scale.log" stays as
    // typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".txt");
    WriteReport(name, ReportText(when, FFrame.Settings().Working, FFrame.Log(), checksum));
}
