#include "CalibrationBackup.h"

#include "CEVersionInfo.h"
#include "CalibrationFrame.h"
#include "CommandLink.h"
#include "DialogService.h"
#include "IniFile.h"
#include "SettingsModel.h"
#include "ViewerError.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace
{

const QByteArray Header = "Header";
const QByteArray CalData = "CalData";

QByteArray BlockKey(int n)
{
    return "BCA" + QByteArray::number(n);
}

// The save dialog's default extension, and the overwrite question for the name it makes.
QString WithCalExtension(const QString& name)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    const QString withSuffix = name + QStringLiteral(".cal");
    if (QFileInfo::exists(withSuffix) &&
        !kx::dialogs().askYesNo(
            QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(withSuffix)))
        return {};
    return withSuffix;
}

} // namespace

TViewerVersion GetViewerVersion()
{
    const TCEVersionInfo info(QCoreApplication::applicationFilePath());
    return {info.ProductName().toLatin1(),
            (info.MajorVersion() + QLatin1Char('.') + info.MinorVersion() + info.Release()).toLatin1()};
}

TCalibrationBackup::TCalibrationBackup(TCalibrationFrame& frame, TViewerVersion viewer)
    : FFrame(frame), FViewer(std::move(viewer))
{
}

void TCalibrationBackup::btnBackupCalClick()
{
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Calibration backup"));
        FFrame.RequireConnection();
        const QString name = WithCalExtension(kx::dialogs().getSaveFileName(
            QStringLiteral("Select filename for calibration data"), {}, FileFilter));
        if (!name.isEmpty())
            SaveCalibrationFile(name);
        FFrame.Log().End(name.isEmpty() ? QStringLiteral("cancelled") : QStringLiteral("saved to ") + name);
        return false;
    });
}

void TCalibrationBackup::btnRestoreCalClick()
{
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Calibration restore"));
        FFrame.RequireConnection();
        const QString name = kx::dialogs().getOpenFileName(
            QStringLiteral("Select filename containing calibration data"), {}, FileFilter);
        if (name.isEmpty() || !QFileInfo(name).isFile()) {
            FFrame.Log().End(QStringLiteral("cancelled"));
            return false;
        }
        const bool sent = LoadCalibrationFile(name);
        FFrame.Log().End(sent ? QStringLiteral("restored from ") + name : QStringLiteral("not restored"));
        return sent;
    });
}

int TCalibrationBackup::Backup(const QString& fileName)
{
    int saved = 0;
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Calibration backup"));
        FFrame.RequireConnection();
        saved = SaveCalibrationFile(fileName);
        return false;
    });
    return saved;
}

bool TCalibrationBackup::Restore(const QString& fileName)
{
    bool sent = false;
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Calibration restore"));
        FFrame.RequireConnection();
        if (!QFileInfo(fileName).isFile())
            throw kx::ViewerError(QStringLiteral("Cannot open %1").arg(fileName));
        sent = LoadCalibrationFile(fileName);
        return sent;
    });
    return sent;
}

QList<QByteArray> TCalibrationBackup::ReadCalibrationBlocks()
{
    TCommandLink& link = FFrame.Link();
    QList<QByteArray> list;
    for (int n = 0; n < BlockCount; ++n) {
        const bool read =
            link.Transact("BCA?" + QByteArray::number(n) + ';', false, &TCommandLink::TextReply);
        if (read && link.ReplyText.size() > 1)
            list.append(BlockKey(n) + '=' + link.ReplyText);
        else
            kx::dialogs().showWarning(
                QStringLiteral("Reading calibration information from indicator failed"));
    }
    return list;
}

// A block comes from a file anyone can edit: a ';' or a control character in it would end
// the command early and make the rest a command of its own, so they are never sent.
QByteArray TCalibrationBackup::BlockCommand(const QByteArray& line)
{
    QByteArray command = "BCA";
    for (const char c : line.mid(line.indexOf('=') + 1)) {
        if (c != ';' && static_cast<quint8>(c) >= 32)
            command += c;
    }
    return command + ';';
}

void TCalibrationBackup::WriteCalibrationBlocks(const QList<QByteArray>& list)
{
    for (const QByteArray& line : list)
        FFrame.Command(BlockCommand(line));
}

qint32 TCalibrationBackup::CalibrationChecksum(const QList<QByteArray>& list)
{
    quint32 sum = 165; // unsigned, so a huge file wraps like a signed 32-bit sum would
    for (const QByteArray& line : list) {
        for (const char c : line)
            sum += static_cast<quint8>(c);
        sum += 13 + 10;
    }
    return static_cast<qint32>(sum);
}

int TCalibrationBackup::SaveCalibrationFile(const QString& fileName)
{
    const QList<QByteArray> list = ReadCalibrationBlocks();
    WriteCalibrationFile(fileName, FViewer, FFrame.Settings().Working, list);
    return static_cast<int>(list.size());
}

void TCalibrationBackup::WriteCalibrationFile(const QString& fileName, const TViewerVersion& viewer,
                                              const TdataM90& record, const QList<QByteArray>& list)
{
    // Anything else the file holds stays as it was.
    TIniFile file;
    file.Load(fileName);
    file.WriteString(Header, "ViewerProduct", viewer.product);
    file.WriteString(Header, "ViewerVersion", viewer.version);
    file.WriteString(Header, "IndicatorModel", record.UnitName);
    file.WriteString(Header, "IndicatorVersion", record.UnitVersion);
    file.WriteString(Header, "IndicatorSerialNo", record.UnitSerial);
    for (const QByteArray& line : list) {
        const qsizetype eq = line.indexOf('=');
        file.WriteString(CalData, line.left(eq), line.mid(eq + 1));
    }
    file.WriteInteger(CalData, "Checksum", CalibrationChecksum(list));
    if (!file.Save(fileName))
        throw kx::ViewerError(QStringLiteral("Unable to write to %1").arg(fileName));
}

bool TCalibrationBackup::LoadCalibrationFile(const QString& fileName)
{
    TIniFile file;
    file.Load(fileName);
    QList<QByteArray> list;
    for (int n = 0; n < BlockCount; ++n)
        list.append(BlockKey(n) + '=' + file.ReadString(CalData, BlockKey(n), {}));
    if (!ConfirmDifferences(file, list))
        return false;
    WriteCalibrationBlocks(list);
    FFrame.AskSaveCalibration();
    return true;
}

// One question at a time, and only while every answer so far was Yes.
bool TCalibrationBackup::ConfirmDifferences(const TIniFile& file, const QList<QByteArray>& list)
{
    const auto confirm = [](bool differs, const char* question) {
        return !differs || kx::dialogs().askYesNo(QString::fromLatin1(question));
    };
    const auto differs = [&file](const char* key, const QByteArray& ours) {
        return file.ReadString(Header, key, {}) != ours;
    };
    const TdataM90& record = FFrame.Settings().Working;
    return confirm(file.ReadInteger(CalData, "CheckSum", 0) != CalibrationChecksum(list),
                   "Stored checksum is incorrect. Continue?") &&
           confirm(differs("ViewerProduct", FViewer.product), "Viewer is different. Continue?") &&
           confirm(differs("ViewerVersion", FViewer.version), "Viewer version is different. Continue?") &&
           confirm(differs("IndicatorModel", record.UnitName), "Indicator model is different. Continue?") &&
           confirm(differs("IndicatorVersion", record.UnitVersion),
                   "Indicator software version is different. Continue?") &&
           confirm(differs("IndicatorSerialNo", record.UnitSerial),
                   "KX7300 serial number is different. Continue?");
}
