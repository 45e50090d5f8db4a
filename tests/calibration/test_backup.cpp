// Calibration backup and restore: the .cal file, its checksum, the questions before a
// restore and what is sent.
#include "CalRig.h"
#include "CalibrationBackup.h"
#include "IniFile.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QFile>
#include <gtest/gtest.h>

using caltest::CalRig;

namespace
{

const QString SaveQuestion =
    "Save calibration in indicator? If you select 'No' here, 'Write Settings' can be "
    "used later to save the calibration.";
const TViewerVersion Viewer{"KX7300 Viewer", "1.20"};

QList<QByteArray> BlockWrites(const QList<QByteArray>& sent)
{
    QList<QByteArray> writes;
    for (const QByteArray& command : sent) {
        if (command.startsWith("BCA") && !command.startsWith("BCA?"))
            writes << command;
    }
    return writes;
}

TEST(Backup, ChecksumCountsEveryByteAndTheLineEnds)
{
    EXPECT_EQ(TCalibrationBackup::CalibrationChecksum({"BCA0=A"}), 560);
    EXPECT_EQ(TCalibrationBackup::CalibrationChecksum({}), 165);
}

class BackupRestore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig = CalRig::WithSimulator();
        file = kxtest::tempDir() + "/scale.cal";
    }
    std::unique_ptr<CalRig> rig;
    QString file;
};

TEST_F(BackupRestore, ARestoreToTheSameIndicatorAsksOnlyTheSaveQuestion)
{
    // Something else in the file stays as it was.
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("[Notes]\r\nScale=Line 3\r\n[CalData]\r\nBCA0=old\r\n");
    existing.close();

    TCalibrationBackup(rig->frame, Viewer).Backup(file);
    TIniFile ini;
    ASSERT_TRUE(ini.Load(file));
    EXPECT_EQ(ini.ReadString("Notes", "Scale", {}), "Line 3");
    EXPECT_EQ(ini.ReadString("Header", "ViewerVersion", {}), "1.20");
    EXPECT_EQ(ini.ReadString("Header", "IndicatorSerialNo", {}), "1234567");
    QList<QByteArray> blocks;
    for (int n = 0; n < 5; ++n)
        blocks << "BCA" + QByteArray::number(n) + '=' +
                      ini.ReadString("CalData", "BCA" + QByteArray::number(n), {});
    EXPECT_NE(blocks[0], "BCA0=old");
    EXPECT_EQ(ini.ReadInteger("CalData", "Checksum", 0), TCalibrationBackup::CalibrationChecksum(blocks));
    EXPECT_TRUE(rig->dialogs.texts().isEmpty());
    EXPECT_EQ(rig->reads, 0) << "a backup reads no settings";

    const int from = rig->sent.size();
    EXPECT_TRUE(TCalibrationBackup(rig->frame, Viewer).Restore(file));
    EXPECT_EQ(rig->dialogs.texts(), QStringList{SaveQuestion});
    QList<QByteArray> expected;
    for (const QByteArray& line : blocks)
        expected << "BCA" + line.mid(5) + ';';
    EXPECT_EQ(BlockWrites(rig->Sent(from)), expected);
    EXPECT_EQ(rig->Sent().last(), "TDD1;");
    EXPECT_EQ(rig->reads, 1);
}

TEST_F(BackupRestore, QuestionsComeInOrderAndNoEndsTheRestore)
{
    TCalibrationBackup(rig->frame, Viewer).Backup(file);
    const int from = rig->sent.size();

    // Another program version: one question; No sends nothing.
    rig->dialogs.answers = {false};
    EXPECT_FALSE(TCalibrationBackup(rig->frame, {"KX7300 Viewer", "1.30"}).Restore(file));
    EXPECT_EQ(rig->dialogs.texts(), QStringList{"Viewer version is different. Continue?"});

    // A damaged checksum is asked about first; No ends it before any other question.
    TIniFile ini;
    ini.Load(file);
    ini.WriteInteger("CalData", "CHECKSUM", 1);
    ASSERT_TRUE(ini.Save(file));
    rig->dialogs.clear();
    rig->dialogs.answers = {false};
    EXPECT_FALSE(TCalibrationBackup(rig->frame, {"Another", "9.99"}).Restore(file));
    EXPECT_EQ(rig->dialogs.texts(), QStringList{"Stored checksum is incorrect. Continue?"});
    EXPECT_TRUE(BlockWrites(rig->Sent(from)).isEmpty());
    EXPECT_EQ(rig->reads, 0);

    // Yes to everything sends the five blocks, a missing one empty.
    ini.WriteString("CalData", "BCA3", {});
    ASSERT_TRUE(ini.Save(file));
    rig->settings.Working.UnitSerial = "7654321";
    rig->dialogs.clear();
    EXPECT_TRUE(TCalibrationBackup(rig->frame, {"Another", "9.99"}).Restore(file));
    EXPECT_EQ(
        rig->dialogs.texts(),
        (QStringList{"Stored checksum is incorrect. Continue?", "Viewer is different. Continue?",
                     "Viewer version is different. Continue?", "KX7300 serial number is different. Continue?",
                     "Invalid Setting", // the indicator refuses the empty block, the rest go on
                     SaveQuestion}));
    const QList<QByteArray> writes = BlockWrites(rig->Sent(from));
    ASSERT_EQ(writes.size(), 5);
    EXPECT_EQ(writes[3], "BCA;");
}

TEST_F(BackupRestore, ABlockFromTheFileCannotCarryACommandOfItsOwn)
{
    EXPECT_EQ(TCalibrationBackup::BlockCommand("BCA0=0,12;TDD1\r"), "BCA0,12TDD1;");
}

TEST_F(BackupRestore, FailuresOfTheFileAndTheLine)
{
    // A file that cannot be written ends the backup with its name.
    const QString unwritable = kxtest::tempDir() + "/missing/folder/scale.cal";
    try {
        TCalibrationBackup(rig->frame, Viewer).Backup(unwritable);
        FAIL() << "wrote into a missing folder";
    } catch (const kx::ViewerError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + unwritable);
    }
    // A block the indicator will not give is warned about and left out.
    auto scripted = CalRig::Scripted([](const QByteArray& command) -> QByteArray {
        return command == "BCA?2;" ? "?" : command == "BCA?4;" ? "x" : "0,1F";
    });
    const QList<QByteArray> list = TCalibrationBackup(scripted->frame, Viewer).ReadCalibrationBlocks();
    EXPECT_EQ(list, (QList<QByteArray>{"BCA0=0,1F", "BCA1=0,1F", "BCA3=0,1F"}));
    EXPECT_EQ(scripted->dialogs.texts(),
              (QStringList{"Invalid Setting", "Reading calibration information from indicator failed",
                           "Reading calibration information from indicator failed"}));
    // Without a connection: before any dialog.
    CalRig offline;
    EXPECT_THROW(TCalibrationBackup(offline.frame, Viewer).btnRestoreCalClick(), kx::ViewerError);
    EXPECT_TRUE(offline.dialogs.shown.empty());
}

} // namespace
