/*
 * Saves the indicator's calibration blocks to a file and sends them back from one. Between the
 * steps the blocks travel as a list of lines such as "BCA2=content", the form the checksum is
 * taken over. A backup reads all blocks and then writes the file; a restore checks the file, has
 * its differences accepted, backs up what the indicator holds, and then sends the blocks. Each
 * transfer runs inside FFrame.Run, after RequireConnection. A lost line ends a transfer with an
 * exception, while other block failures are collected and reported together.
 */
#include "CalibrationBackup.h"

#include "CEVersionInfo.h"
#include "CalibrationFrame.h"
#include "CommandLink.h"
#include "CommandTable.h"
#include "DialogService.h"
#include "IniFile.h"
#include "SettingsHistory.h"
#include "SettingsModel.h"
#include "ViewerError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{

const QByteArray Header = "Header";
const QByteArray CalData = "CalData";

// The file names each block as the command that carries it does ("BCA2").
QByteArray BlockKey(int n)
{
    return kx::Command(kx::Cmd::BCA, n);
}

// Cuts at the first '=', so the content may hold more of them: "BCA2=2,a=b" gives "2,a=b". A line
// without '=' comes back whole, because indexOf then gives -1.
QByteArray BlockContent(const QByteArray& line)
{
    return line.mid(line.indexOf('=') + 1);
}

} // namespace

// A ';' or a control character would end the command early and make the rest a command of
// its own: such a block cannot go back to the indicator as it stands.
bool TCalibrationBackup::Sendable(const QByteArray& content)
{
    for (const char c : content) {
        // Where char is signed, a byte from 128 up would be negative and count as a control
        // character; as quint8 it passes.
        const auto code = static_cast<quint8>(c);
        if (c == ';' || code < 32 || code == 127)
            return false;
    }
    return true;
}

namespace
{

// The reply to "BCA?n;" begins (after any spaces) with the block's number, which the restore
// sends back after "BCA"; anything else is not the block asked for (a garbled line, or a late
// reply to the query before).
bool NamesBlock(const QByteArray& reply, int n)
{
    qsizetype at = 0;
    while (at < reply.size() && reply[at] == ' ')
        ++at;
    const QByteArray number = QByteArray::number(n);
    if (reply.size() <= 1 || reply.mid(at, number.size()) != number)
        return false;
    at += number.size();
    // The number must end here, or block 1 would accept the reply for block 12: "1,500" passes for
    // 1, "12,500" does not.
    return at == reply.size() || reply[at] < '0' || reply[at] > '9';
}

// With these two results the remaining blocks would fail as well, so the callers give up at once
// instead of noting one more failed block.
bool LineGone(TTransactResult result)
{
    return result == TTransactResult::ConnectionLost || result == TTransactResult::NotConnected;
}

QString JoinedNumbers(const QList<int>& numbers)
{
    QStringList texts;
    for (const int n : numbers)
        texts << QString::number(n);
    // Needed before takeLast, which must not be called on an empty list. The numbers 0, 2 and 5
    // give "0, 2 and 5", a single 5 gives "5".
    if (texts.size() < 2)
        return texts.join(QString());
    const QString last = texts.takeLast();
    return texts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The save dialog's default extension, and the overwrite question for the name it makes.
QString WithCalExtension(const QString& name)
{
    // An empty name is a cancelled dialog and stays empty. A name with any suffix is kept as
    // typed. A No to the question below also gives an empty name, so the caller sees a cancel.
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

// Reads the version from the running program's own executable. Minor version and release are
// joined without a dot: "1", "2" and "3" give "1.23". The text goes into each backup's header and
// is compared on restore, so another format would make existing files count as coming from a
// different viewer version.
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
        if (name.isEmpty())
            FFrame.Log().End(QStringLiteral("cancelled"));
        else
            LogBackup(SaveCalibrationFile(name, true), name);
        // The callback's result tells whether calibration went to the indicator, so both backup
        // methods return false and the restores return true once blocks were sent.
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
        // False means that a question was answered No. Blocks that were not accepted raise an
        // exception instead, so the log line below is not reached for them.
        const bool sent = LoadCalibrationFile(name);
        FFrame.Log().End(sent ? QStringLiteral("restored from ") + name : QStringLiteral("not restored"));
        return sent;
    });
}

QList<TBlockFailure> TCalibrationBackup::Backup(const QString& fileName, bool warn)
{
    // Lives outside the callback, whose own result is taken by the sent flag.
    QList<TBlockFailure> failures;
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Calibration backup"));
        FFrame.RequireConnection();
        failures = SaveCalibrationFile(fileName, warn);
        LogBackup(failures, fileName);
        return false;
    });
    return failures;
}

void TCalibrationBackup::LogBackup(const QList<TBlockFailure>& failures, const QString& fileName)
{
    // With blocks 3 and 7 failed the entry begins "Blocks 3 and 7 not read". Both texts go into
    // one arg call, so a "%1" within the file name is not replaced in turn.
    FFrame.Log().End(
        failures.isEmpty()
            ? QStringLiteral("saved to ") + fileName
            : QStringLiteral("%1 not read, the others saved to %2").arg(BlockNames(failures), fileName));
}

// Asks the same questions about differences as the button does; just the file name comes from the
// caller.
bool TCalibrationBackup::Restore(const QString& fileName)
{
    bool restored = false;
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Calibration restore"));
        FFrame.RequireConnection();
        restored = LoadCalibrationFile(fileName);
        return restored;
    });
    return restored;
}

// For a file that ReadRestoreFile has returned and whose differences the caller has settled: they
// are not looked at here, and no question is asked about them. StoreCalibration is reached only
// when every block was accepted, so a mixed calibration is not stored by this path.
void TCalibrationBackup::RestoreAccepted(const TRestoreFile& file)
{
    FFrame.Run([&] {
        FFrame.Log().Begin(QStringLiteral("Calibration restore"));
        FFrame.RequireConnection();
        BackUpBeforeRestore();
        const QList<TBlockFailure> failures = WriteCalibrationBlocks(file.list);
        if (!failures.isEmpty())
            throw kx::ViewerError(
                QStringLiteral(
                    "Calibration not restored: %1 not accepted (%2); the mixed calibration was not "
                    "stored, a power cycle of the indicator brings back its stored calibration")
                    .arg(BlockNames(failures).toLower(), FailureDetails(failures)));
        FFrame.StoreCalibration();
        return true;
    });
}

// Sends nothing. A file that cannot be used at all raises an exception: it does not open, holds a
// block that cannot be sent, has no blocks, or lacks a numeric checksum. What the user may still
// accept is returned as the list of differences.
TRestoreFile TCalibrationBackup::ReadRestoreFile(const QString& fileName) const
{
    TIniFile file;
    if (!QFileInfo(fileName).isFile() || !file.Load(fileName))
        throw kx::ViewerError(QStringLiteral("Cannot open %1").arg(fileName));
    TRestoreFile restore;
    restore.name = fileName;
    bool anyBlock = false;
    QList<TBlockFailure> unsendable;
    for (int n = 0; n < BlockCount; ++n) {
        // Byte for byte: a space at either end belongs to the block and to its checksum.
        const QByteArray content = file.ReadUntrimmed(CalData, BlockKey(n), {});
        anyBlock = anyBlock || !content.isEmpty();
        // Collected rather than raised at once, so that the message names every such block.
        if (!Sendable(content))
            unsendable.append({n, {}, TTransactResult::Unreadable});
        // A block missing from the file still gives a line such as "BCA2=", which counts in the
        // checksum. A backup that could not read a block sums without that line, so restoring its
        // file reports a checksum difference. One line for each block also keeps list index and
        // block number equal, which WriteCalibrationBlocks relies on.
        restore.list.append(BlockKey(n) + '=' + content);
    }
    if (!unsendable.isEmpty())
        throw kx::ViewerError(
            QStringLiteral("%1 in %2 cannot be sent: %3 a ';' or a control character")
                .arg(BlockNames(unsendable), fileName,
                     unsendable.size() == 1 ? QStringLiteral("it holds") : QStringLiteral("they hold")));
    if (!anyBlock)
        throw kx::ViewerError(QStringLiteral("%1 holds no calibration blocks").arg(fileName));
    bool numeric = false;
    const qint32 stored = file.ReadString(CalData, "CheckSum", {}).toInt(&numeric, 10);
    if (!numeric)
        throw kx::ViewerError(QStringLiteral("%1 has no checksum").arg(fileName));

    // A key missing from the header reads as empty, so it counts as different unless the
    // indicator's or viewer's own text is empty too.
    const auto differs = [&file](const char* key, const QByteArray& ours) {
        return file.ReadString(Header, key, {}) != ours;
    };
    const TdataM90& record = FFrame.Settings().Working;
    // The order here is the order in which LoadCalibrationFile asks its questions.
    const std::pair<bool, TCalDifference> checks[] = {
        {stored != CalibrationChecksum(restore.list), TCalDifference::Checksum},
        {differs("ViewerProduct", FViewer.product), TCalDifference::Viewer},
        {differs("ViewerVersion", FViewer.version), TCalDifference::ViewerVersion},
        {differs("IndicatorModel", record.UnitName), TCalDifference::IndicatorModel},
        {differs("IndicatorVersion", record.UnitVersion), TCalDifference::IndicatorVersion},
        {differs("IndicatorSerialNo", record.UnitSerial), TCalDifference::SerialNo},
    };
    for (const auto& [different, difference] : checks) {
        if (different)
            restore.differences.append(difference);
    }
    return restore;
}

QString TCalibrationBackup::DifferenceText(TCalDifference difference)
{
    // There is no default, so compilers can warn when a new difference has no text. The texts
    // carry no full stop because the question adds ". Continue?".
    switch (difference) {
    case TCalDifference::Checksum:
        return QStringLiteral("Stored checksum is incorrect");
    case TCalDifference::Viewer:
        return QStringLiteral("Viewer is different");
    case TCalDifference::ViewerVersion:
        return QStringLiteral("Viewer version is different");
    case TCalDifference::IndicatorModel:
        return QStringLiteral("Indicator model is different");
    case TCalDifference::IndicatorVersion:
        return QStringLiteral("Indicator software version is different");
    case TCalDifference::SerialNo:
        return QStringLiteral("KX7300 serial number is different");
    }
    return {};
}

// Queries the blocks in rising order. The returned list leaves out failed blocks, so an index in
// it need not be the block's number; the key at the start of each line tells that. With warn, a
// box is shown for each failed block.
TBlockRead TCalibrationBackup::ReadCalibrationBlocks(bool warn)
{
    TCommandLink& link = FFrame.Link();
    TBlockRead read;
    for (int n = 0; n < BlockCount; ++n) {
        const QByteArray query = kx::Query(kx::Cmd::BCA, n) + ';';
        TTransactResult result = TTransactResult::Answered;
        // An answer alone is not enough: it must name the block asked for and be fit to send back,
        // or a later restore would refuse the file.
        if (!link.Transact(query, false, &TCommandLink::TextReply))
            result = link.LastResult();
        else if (!NamesBlock(link.ReplyText(), n) || !Sendable(link.ReplyText()))
            result = TTransactResult::Unreadable;
        if (LineGone(result))
            throw kx::ViewerError(kx::DescribeFailure(query, result));
        if (result == TTransactResult::Answered) {
            read.list.append(BlockKey(n) + '=' + link.ReplyText());
            continue;
        }
        read.failures.append({n, query, result});
        if (result == TTransactResult::NoAnswer)
            link.WaitTicks(link.ResponseTimeout()); // a late reply is not taken for the next block
        if (warn)
            kx::dialogs().showWarning(
                QStringLiteral("Reading calibration information from indicator failed"));
    }
    return read;
}

QByteArray TCalibrationBackup::BlockCommand(const QByteArray& line)
{
    // The key is dropped, since the content begins with the block's number: "BCA2=2,500" becomes
    // "BCA2,500;".
    return kx::Command(kx::Cmd::BCA, BlockContent(line)) + ';';
}

// Expects the full list from ReadRestoreFile, as the index is reported as the block number. It
// goes on after a refused block, so a list of failures means that the indicator may hold some
// blocks from the file beside its own old ones.
QList<TBlockFailure> TCalibrationBackup::WriteCalibrationBlocks(const QList<QByteArray>& list)
{
    TCommandLink& link = FFrame.Link();
    QList<TBlockFailure> failures;
    for (int n = 0; n < list.size(); ++n) {
        const QByteArray command = BlockCommand(list[n]);
        if (FFrame.Command(command))
            continue;
        const TTransactResult result = link.LastResult();
        if (LineGone(result))
            throw kx::ViewerError(kx::DescribeFailure(command, result));
        failures.append({n, command, result});
        if (result == TTransactResult::NoAnswer)
            link.WaitTicks(link.ResponseTimeout()); // a late answer is not taken for the next block
    }
    return failures;
}

// Sums the bytes of each line, and 13 and 10 as if it ended in CR LF, onto the start value. The
// single line "BCA2=2" gives 165 + 359 + 23 = 547; an empty list gives 165. Files carry this
// number, so any change makes existing ones fail the check.
qint32 TCalibrationBackup::CalibrationChecksum(const QList<QByteArray>& list)
{
    quint32 sum = 165; // unsigned, so a huge file wraps like a signed 32-bit sum would
    for (const QByteArray& line : list) {
        for (const char c : line)
            sum += static_cast<quint8>(c);
        sum += 13 + 10;
    }
    // The signed form is what the file stores and ReadRestoreFile parses: a sum of 3000000000
    // becomes -1294967296.
    return static_cast<qint32>(sum);
}

// Callers pass at least one failure: one gives "Block 3", two give "Blocks 3 and 7". They lower
// the case where the text stands inside a sentence.
QString TCalibrationBackup::BlockNames(const QList<TBlockFailure>& failures)
{
    QList<int> numbers;
    for (const TBlockFailure& failure : failures)
        numbers << failure.block;
    return (numbers.size() == 1 ? QStringLiteral("Block ") : QStringLiteral("Blocks ")) +
           JoinedNumbers(numbers);
}

// Needs the command in each failure. Those made by ReadRestoreFile have none, and its message uses
// BlockNames alone.
QString TCalibrationBackup::FailureDetails(const QList<TBlockFailure>& failures)
{
    QStringList details;
    for (const TBlockFailure& failure : failures)
        details << kx::DescribeFailure(failure.command, failure.result);
    return details.join(QStringLiteral("; "));
}

QList<TBlockFailure> TCalibrationBackup::SaveCalibrationFile(const QString& fileName, bool warn)
{
    // All blocks are read before the file is touched, so a line lost halfway leaves an existing
    // file as it was. Blocks that failed otherwise do not stop the writing.
    const TBlockRead read = ReadCalibrationBlocks(warn);
    WriteCalibrationFile(fileName, FViewer, FFrame.Settings().Working, read.list);
    return read.failures;
}

void TCalibrationBackup::WriteCalibrationFile(const QString& fileName, const TViewerVersion& viewer,
                                              const TdataM90& record, const QList<QByteArray>& list)
{
    // Anything else the file holds stays as it was.
    TIniFile file;
    // The result is not checked: a new backup has no file to load yet.
    file.Load(fileName);
    file.WriteString(Header, "ViewerProduct", viewer.product);
    file.WriteString(Header, "ViewerVersion", viewer.version);
    file.WriteString(Header, "IndicatorModel", record.UnitName);
    file.WriteString(Header, "IndicatorVersion", record.UnitVersion);
    file.WriteString(Header, "IndicatorSerialNo", record.UnitSerial);
    for (int n = 0; n < BlockCount; ++n) {
        const QByteArray key = BlockKey(n);
        QByteArray content;
        for (const QByteArray& line : list) {
            // The '=' belongs to the comparison, or "BCA1" would also match the line of "BCA10".
            if (line.startsWith(key + '='))
                content = BlockContent(line);
        }
        // A block that was not read is emptied if the file already has it, so that no content of
        // an earlier backup stays among the new blocks. A key the file lacks is not added.
        if (!content.isEmpty() || file.ValueExists(CalData, key))
            file.WriteUntrimmed(CalData, key, content);
    }
    file.WriteInteger(CalData, "Checksum", CalibrationChecksum(list));
    if (!file.Save(fileName))
        throw kx::ViewerError(QStringLiteral("Unable to write to %1").arg(fileName));
}

bool TCalibrationBackup::LoadCalibrationFile(const QString& fileName)
{
    const TRestoreFile file = ReadRestoreFile(fileName);
    // One question at a time, and only while every answer so far was Yes. Each is a warning:
    // its Yes sends the file's calibration over the indicator's.
    for (const TCalDifference difference : file.differences) {
        if (!kx::dialogs().askWarningYesNo(DifferenceText(difference) + QStringLiteral(". Continue?")))
            return false;
    }
    // Comes after the last question and before the first block is sent: a No costs no backup, and
    // a failed backup raises while the indicator is still unchanged.
    BackUpBeforeRestore();
    const QList<TBlockFailure> failures = WriteCalibrationBlocks(file.list);
    if (failures.isEmpty()) {
        // The answer does not matter here: the indicator has taken every block, so the restore
        // counts as done whether or not it is saved.
        FFrame.AskSaveCalibration();
        return true;
    }
    const QString blocks = BlockNames(failures);
    const QString failed = QStringLiteral("Calibration not restored: %1 not accepted").arg(blocks.toLower());
    // From here on the method ends with an exception in each case; the flag decides what the
    // message says about the stored calibration.
    bool stored = false;
    try {
        stored = FFrame.AskSaveCalibration(
            QStringLiteral(
                "%1 %2 not accepted: the indicator now holds a mixed calibration. Save calibration in "
                "indicator?")
                .arg(blocks, failures.size() == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    } catch (const kx::ViewerError&) {
        // Replaces the caught error, so that the message tells of the refused blocks as well as of
        // the failed saving.
        throw kx::ViewerError(failed +
                              QStringLiteral(", and saving the calibration in the indicator failed"));
    }
    throw kx::ViewerError(failed + (stored
                                        ? QStringLiteral("; the mixed calibration is stored")
                                        : QStringLiteral("; a power cycle of the indicator brings back its "
                                                         "stored calibration")));
}

// What the indicator holds now, kept in its unit's history before a restore overwrites it;
// raises, and nothing is sent, when any of it cannot be kept.
void TCalibrationBackup::BackUpBeforeRestore()
{
    // Cleared first, so that after a failure, or without a history, it does not name the backup of
    // an earlier restore.
    FLastBackup.clear();
    if (!FHistory)
        return;
    const auto failed = [](const QString& why) {
        return kx::ViewerError(
            QStringLiteral("No backup of the indicator's calibration could be made (%1): nothing restored")
                .arg(why));
    };
    // No warning boxes here: a single unread block already stops the restore, and the exception
    // names it with its reason.
    const TBlockRead read = ReadCalibrationBlocks(false);
    if (!read.failures.isEmpty())
        throw failed(QStringLiteral("%1 not read: %2")
                         .arg(BlockNames(read.failures).toLower(), FailureDetails(read.failures)));
    // The copy of the indicator's settings names the unit even after a settings file was opened.
    const TSettingsModel& settings = FFrame.Settings();
    TdataM90 unit = settings.Instrument;
    if (unit.UnitSerial.isEmpty())
        unit = settings.Working;
    QString path;
    try {
        path = FHistory->NewBackup(unit.UnitSerial, TSettingsHistory::TKind::Calibration,
                                   QDateTime::currentDateTime());
        WriteCalibrationFile(path, FViewer, unit, read.list);
    } catch (const kx::ViewerError& e) {
        // The path is still empty when NewBackup itself raised. Otherwise the file may be partly
        // written and is removed, so that it is not taken for a backup.
        if (!path.isEmpty())
            QFile::remove(path);
        throw failed(e.message());
    }
    FLastBackup = path;
}
