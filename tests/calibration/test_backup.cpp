// Calibration backup and restore: the .cal file, its checksum, the questions before a
// restore, what is sent, and what a block the indicator will not give or take makes of it.
#include "CalRig.h"
#include "CalibrationBackup.h"
#include "IniFile.h"
#include "OpenBoxDialogs.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using caltest::CalRig;
using Kind = kxsim::CommandFault::Kind;

namespace
{

// Asked when every block was taken. A restore with a failed block asks about the mixed calibration
// in other words.
const QString SaveQuestion =
    "Save calibration in indicator? If you select 'No' here, 'Write Settings' can be "
    "used later to save the calibration.";
const TViewerVersion Viewer{"KX7300 Viewer", "1.20"};

// Keeps the commands that write a block and drops the BCA? queries, which share the first three
// letters. The order of sending is kept, so index 3 is block 3.
QList<QByteArray> BlockWrites(const QList<QByteArray>& sent)
{
    QList<QByteArray> writes;
    for (const QByteArray& command : sent) {
        if (command.startsWith("BCA") && !command.startsWith("BCA?"))
            writes << command;
    }
    return writes;
}

void WriteFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The message of the ViewerError the action raised; empty when it raised none.
QString Raised(const std::function<void()>& action)
{
    try {
        action();
    } catch (const kx::ViewerError& e) {
        return e.message();
    }
    return {};
}

// Makes a simulator that misbehaves on commands starting with the prefix. With nth at 0 every
// match is hit, with 3 only the third. Blocks go out in the order 0 to 4, so the third BCA of a
// restore is block 2. The prefix BCA also matches the BCA? queries, which would shift that count.
kxsim::SimOptions Faulty(Kind kind, const QByteArray& prefix, int nth = 0)
{
    kxsim::SimOptions options;
    options.commandFaults = {{kind, prefix, nth}};
    return options;
}

TEST(Backup, ChecksumCountsEveryByteAndTheLineEnds)
{
    // The sum starts at 165 and takes in key, equals sign, value and a CR LF for each line. The
    // characters of BCA0=A add up to 372 and the line end to 23, so 165 + 372 + 23 = 560. No lines
    // at all leave 165.
    EXPECT_EQ(TCalibrationBackup::CalibrationChecksum({"BCA0=A"}), 560);
    EXPECT_EQ(TCalibrationBackup::CalibrationChecksum({}), 165);
}

class BackupRestore : public ::testing::Test
{
protected:
    // Each test gets its own simulator, so a calibration changed by one restore does not reach the
    // next test.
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
    WriteFile(file, "[Notes]\r\nScale=Line 3\r\n[CalData]\r\nBCA0=old\r\n");

    // An empty list of failures means that all five blocks were read.
    EXPECT_TRUE(TCalibrationBackup(rig->frame, Viewer).Backup(file).isEmpty());
    TIniFile ini;
    ASSERT_TRUE(ini.Load(file));
    EXPECT_EQ(ini.ReadString("Notes", "Scale", {}), "Line 3");
    EXPECT_EQ(ini.ReadString("Header", "ViewerVersion", {}), "1.20");
    EXPECT_EQ(ini.ReadString("Header", "IndicatorSerialNo", {}), "1234567");
    QList<QByteArray> blocks;
    // The checksum covers whole lines, key and equals sign included, so they are put together
    // again from the stored values.
    for (int n = 0; n < 5; ++n)
        blocks << "BCA" + QByteArray::number(n) + '=' +
                      ini.ReadString("CalData", "BCA" + QByteArray::number(n), {});
    EXPECT_NE(blocks[0], "BCA0=old");
    EXPECT_EQ(ini.ReadInteger("CalData", "Checksum", 0), TCalibrationBackup::CalibrationChecksum(blocks));
    EXPECT_TRUE(rig->dialogs.texts().isEmpty());
    EXPECT_EQ(rig->reads, 0) << "a backup reads no settings";

    // Everything sent so far belongs to the backup; only what comes after this index is the
    // restore's.
    const int from = rig->sent.size();
    EXPECT_TRUE(TCalibrationBackup(rig->frame, Viewer).Restore(file));
    EXPECT_EQ(rig->dialogs.texts(), QStringList{SaveQuestion});
    QList<QByteArray> expected;
    // The key is not sent: mid(5) cuts off BCA0= and the value follows BCA directly. The value
    // itself begins with the block number and a comma, which is how the indicator knows the block.
    for (const QByteArray& line : blocks)
        expected << "BCA" + line.mid(5) + ';';
    EXPECT_EQ(BlockWrites(rig->Sent(from)), expected);
    // The save question had no scripted answer and counted as Yes, so the store command goes out,
    // after the last block.
    EXPECT_EQ(rig->Sent().last(), "TDD1;");
    EXPECT_EQ(rig->reads, 1);
}

TEST_F(BackupRestore, QuestionsComeInOrderAndNoEndsTheRestore)
{
    TCalibrationBackup(rig->frame, Viewer).Backup(file);
    const int from = rig->sent.size();

    // Another program version: one question; No sends nothing.
    rig->dialogs.answers = {false};
    // Only the version differs from the backup's, so the product, serial number and checksum
    // questions do not appear.
    EXPECT_FALSE(TCalibrationBackup(rig->frame, {"KX7300 Viewer", "1.30"}).Restore(file));
    EXPECT_EQ(rig->dialogs.texts(), QStringList{"Viewer version is different. Continue?"});

    // A damaged checksum is asked about first; No ends it before any other question.
    TIniFile ini;
    ini.Load(file);
    // The backup wrote this key as Checksum. The other spelling has to replace that entry, since
    // keys are found whatever their case; a second entry beside it would leave the right checksum
    // in force and no question would come.
    ini.WriteInteger("CalData", "CHECKSUM", 1);
    ASSERT_TRUE(ini.Save(file));
    rig->dialogs.clear();
    rig->dialogs.answers = {false};
    // Product and version differ as well, but the No to the checksum question comes first and
    // hides them.
    EXPECT_FALSE(TCalibrationBackup(rig->frame, {"Another", "9.99"}).Restore(file));
    EXPECT_EQ(rig->dialogs.texts(), QStringList{"Stored checksum is incorrect. Continue?"});
    // The index was taken before both refused restores, so this covers the two of them.
    EXPECT_TRUE(BlockWrites(rig->Sent(from)).isEmpty());
    EXPECT_EQ(rig->reads, 0);

    // Yes to everything sends the five blocks, a missing one empty; the indicator refuses that
    // one, and the save question says what the indicator holds now.
    ini.WriteString("CalData", "BCA3", {});
    ASSERT_TRUE(ini.Save(file));
    // The serial number is changed on the indicator's side, in the settings record the restore
    // compares with, and not in the file.
    rig->settings.Working.UnitSerial = "7654321";
    rig->dialogs.clear();
    // Four Yes for the four differences, then No to the save question. The Invalid Setting box in
    // between is a message and uses up no answer.
    rig->dialogs.answers = {true, true, true, true, false};
    EXPECT_EQ(Raised([&] {
                  TCalibrationBackup(rig->frame, {"Another", "9.99"}).Restore(file);
              }),
              "Calibration not restored: block 3 not accepted; a power cycle of the indicator brings back "
              "its stored calibration");
    // Each Yes before the blocks go sends the file over the indicator's calibration: warnings.
    EXPECT_EQ(rig->dialogs.texts(kxtest::ScriptedDialogs::Shown::WarningQuestion),
              (QStringList{"Stored checksum is incorrect. Continue?", "Viewer is different. Continue?",
                           "Viewer version is different. Continue?",
                           "KX7300 serial number is different. Continue?"}));
    EXPECT_EQ(rig->dialogs.texts(),
              (QStringList{"Stored checksum is incorrect. Continue?", "Viewer is different. Continue?",
                           "Viewer version is different. Continue?",
                           "KX7300 serial number is different. Continue?", "Invalid Setting",
                           "Block 3 was not accepted: the indicator now holds a mixed calibration. Save "
                           "calibration in indicator?"}));
    const QList<QByteArray> writes = BlockWrites(rig->Sent(from));
    ASSERT_EQ(writes.size(), 5);
    // The empty block is still sent, as a bare BCA with its terminator, and the blocks after it
    // follow. One bad block does not stop the others.
    EXPECT_EQ(writes[3], "BCA;");
    // No to the save question means no store command, and a failed restore does not read the
    // settings again either.
    EXPECT_EQ(rig->CountSent("TDD1;"), 0);
    EXPECT_EQ(rig->reads, 0);
}

TEST_F(BackupRestore, AFileThatCannotBeRestoredSendsNothing)
{
    TCalibrationBackup(rig->frame, Viewer).Backup(file);
    TIniFile good;
    ASSERT_TRUE(good.Load(file));
    const QString damaged = kxtest::tempDir() + "/damaged.cal";
    QByteArray noise(1 << 20, '\0');
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& c : noise)
        c = static_cast<char>(random.bounded(256));
    // Changes one entry in a copy of the good backup and returns the text. The untrimmed write
    // leaves spaces and control characters at the ends of the value as they are.
    const auto edited = [&](const QByteArray& key, const QByteArray& value) {
        TIniFile ini = good;
        ini.WriteUntrimmed("CalData", key, value);
        return ini.Text();
    };
    struct Case {
        QByteArray content;
        QString message; // %1: the file
    };
    // A checksum of 12ab counts as none and is not read as 12. The semicolon in block 2 matters
    // because it ends a command: the rest of the value would reach the indicator as a TDD1 of its
    // own, which stores the calibration. Changing a block also spoils the checksum, yet the block
    // is what gets reported, because unsendable blocks are turned down before the checksum
    // question. Several bad blocks are named in one message.
    const Case cases[] = {
        {noise, "%1 holds no calibration blocks"},
        {"[Header]\r\nViewerProduct=KX7300 Viewer\r\n", "%1 holds no calibration blocks"},
        {edited("Checksum", {}), "%1 has no checksum"},
        {edited("Checksum", "12ab"), "%1 has no checksum"},
        {edited("BCA2", "2,00;TDD1"), "Block 2 in %1 cannot be sent: it holds a ';' or a control character"},
        {[&] {
             TIniFile ini = good;
             ini.WriteUntrimmed("CalData", "BCA1", "1,0\x01");
             ini.WriteUntrimmed("CalData", "BCA3", "3,\t00");
             return ini.Text();
         }(),
         "Blocks 1 and 3 in %1 cannot be sent: they hold a ';' or a control character"},
    };
    const int from = rig->sent.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        WriteFile(damaged, c.content);
        rig->dialogs.clear();
        EXPECT_EQ(Raised([&] { TCalibrationBackup(rig->frame, Viewer).Restore(damaged); }),
                  c.message.arg(damaged));
        // These files end the restore outright; there is no question that a Yes could carry past
        // them.
        EXPECT_TRUE(rig->dialogs.texts().isEmpty());
    }
    EXPECT_TRUE(BlockWrites(rig->Sent(from)).isEmpty());
    EXPECT_EQ(rig->CountSent("TDD1;"), 0);
}

// Blocks with a space at either end go into the file and back to the indicator byte for byte,
// so the file's checksum still holds.
TEST(Backup, BlocksKeepTheirSpaces)
{
    // In BCA?2; the character at index 4 is the block number, so block 2 comes back with a space
    // at either end of 2,1F. Any other command gets a 0, which the link takes as accepted.
    auto rig = CalRig::Scripted([](const QByteArray& command) -> QByteArray {
        if (command.startsWith("BCA?"))
            return ' ' + command.mid(4, 1) + ",1F ";
        return "0";
    });
    const QString file = kxtest::tempDir() + "/spaced.cal";
    EXPECT_TRUE(TCalibrationBackup(rig->frame, Viewer).Backup(file).isEmpty());
    const int from = rig->sent.size();
    EXPECT_TRUE(TCalibrationBackup(rig->frame, Viewer).Restore(file));
    EXPECT_EQ(rig->dialogs.texts(), QStringList{SaveQuestion}) << "no checksum question";
    // Trimming anywhere on the way would show here as a lost space, or above as a checksum
    // question.
    EXPECT_EQ(BlockWrites(rig->Sent(from)),
              (QList<QByteArray>{"BCA 0,1F ;", "BCA 1,1F ;", "BCA 2,1F ;", "BCA 3,1F ;", "BCA 4,1F ;"}));
}

TEST(Backup, ABlockTheIndicatorWillNotGiveIsLeftOutAndNamed)
{
    const QString warning = "Reading calibration information from indicator failed";
    struct Case {
        kxsim::SimOptions sim;
        TTransactResult result;
        QStringList boxes;
    };
    // The same loss of block 2 in four ways. A garbled and an overlong reply both count as
    // unreadable, but only the overlong one also brings up the box about the instrument not
    // responding. The warning about the failed reading comes last in each case.
    const Case cases[] = {
        {Faulty(Kind::Refuse, "BCA?2"), TTransactResult::Refused, {"Invalid Setting", warning}},
        {Faulty(Kind::Garble, "BCA?2"), TTransactResult::Unreadable, {warning}},
        {Faulty(Kind::Ignore, "BCA?2"), TTransactResult::NoAnswer, {"Instrument Not Responding", warning}},
        {Faulty(Kind::Long, "BCA?2"), TTransactResult::Unreadable, {"Instrument Not Responding", warning}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        auto rig = CalRig::WithSimulator(c.sim);
        // Ten ticks, or 100 ms, in place of the rig's 200 ms; it has to be set before the backup
        // starts.
        rig->link.SetResponseTimeout(10);
        const QString file = kxtest::tempDir() + "/partial.cal";
        // An older backup's block 2 must not stay behind in the file.
        WriteFile(file, "[CalData]\r\nBCA2=2,old\r\n");
        const QList<TBlockFailure> failures = TCalibrationBackup(rig->frame, Viewer).Backup(file);
        // Only block 2 fails: the backup goes on to blocks 3 and 4 after the bad answer.
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures[0].block, 2);
        EXPECT_EQ(failures[0].result, c.result);
        EXPECT_EQ(TCalibrationBackup::BlockNames(failures), "Block 2");
        EXPECT_EQ(rig->dialogs.texts(), c.boxes);
        TIniFile ini;
        ASSERT_TRUE(ini.Load(file));
        // The default tells two cases apart: an empty result means the key is there without a
        // value, while a removed key would have given the word missing.
        EXPECT_EQ(ini.ReadString("CalData", "BCA2", "missing"), "");
        EXPECT_TRUE(ini.ReadString("CalData", "BCA3", {}).startsWith("3,"));
        EXPECT_TRUE(rig->link.Connected());
    }
}

TEST(Backup, ALostLineEndsTheBackupAtOnceWithoutAFile)
{
    auto rig = CalRig::WithSimulator(Faulty(Kind::Close, "BCA?2"));
    const QString file = kxtest::tempDir() + "/lost.cal";
    // A lost line is raised as an error instead of being listed as a failed block, because no
    // later block could be read either.
    EXPECT_EQ(Raised([&] { TCalibrationBackup(rig->frame, Viewer).Backup(file); }),
              "Connection to the indicator lost");
    EXPECT_EQ(rig->dialogs.texts(), QStringList{"Connection to the indicator lost"});
    EXPECT_EQ(rig->Sent(), (QList<QByteArray>{"BCA?0;", "BCA?1;", "BCA?2;"}))
        << "nothing tried after the line went";
    // The file is written only after the reading is over, so a lost line leaves no partial backup
    // behind.
    EXPECT_FALSE(QFile::exists(file));
    // The busy mark has to be cleared on the way out through the exception as well.
    EXPECT_FALSE(rig->link.CalibrationBusy());
}

// The indicator's own backup, made beforehand from an indicator that behaves.
QString CleanBackup()
{
    // Made on the first call and shared by the later ones, so no test may write to this file.
    static const QString file = [] {
        auto rig = CalRig::WithSimulator();
        const QString name = kxtest::tempDir() + "/clean.cal";
        EXPECT_TRUE(TCalibrationBackup(rig->frame, Viewer).Backup(name).isEmpty());
        return name;
    }();
    return file;
}

TEST(Restore, ABlockNotTakenFailsTheRestoreAndIsNamed)
{
    const QString mixed = " not accepted: the indicator now holds a mixed calibration. Save calibration in "
                          "indicator?";
    const QString powerCycle = "; a power cycle of the indicator brings back its stored calibration";
    kxsim::SimOptions late;
    late.delayMs = 300; // the time-out is 200 ms
    struct Case {
        const char* name;
        kxsim::SimOptions sim;
        QStringList boxes;
        QString raised;
    };
    const QString all = "Blocks 0, 1, 2, 3 and 4";
    // The first three cases and the last hit the third write, which is block 2; the other two hit
    // all five. With 300 ms of delay against a time-out of 200 ms each block is given up before
    // its answer comes. Each failed block shows its own box and the question about the mixed
    // calibration follows once, after the fifth block. A lost line has no such question, since
    // nothing could be stored any more.
    const Case cases[] = {
        {"refused",
         Faulty(Kind::Refuse, "BCA", 3),
         {"Invalid Setting", "Block 2 was" + mixed},
         "Calibration not restored: block 2 not accepted" + powerCycle},
        {"garbled",
         Faulty(Kind::Garble, "BCA", 3),
         {"Instrument Not Responding", "Block 2 was" + mixed},
         "Calibration not restored: block 2 not accepted" + powerCycle},
        {"unanswered",
         Faulty(Kind::Ignore, "BCA", 3),
         {"Instrument Not Responding", "Block 2 was" + mixed},
         "Calibration not restored: block 2 not accepted" + powerCycle},
        {"all refused",
         Faulty(Kind::Refuse, "BCA"),
         {"Invalid Setting", "Invalid Setting", "Invalid Setting", "Invalid Setting", "Invalid Setting",
          all + " were" + mixed},
         "Calibration not restored: blocks 0, 1, 2, 3 and 4 not accepted" + powerCycle},
        {"late",
         late,
         {"Instrument Not Responding", "Instrument Not Responding", "Instrument Not Responding",
          "Instrument Not Responding", "Instrument Not Responding", all + " were" + mixed},
         "Calibration not restored: blocks 0, 1, 2, 3 and 4 not accepted" + powerCycle},
        {"line lost",
         Faulty(Kind::Close, "BCA", 3),
         {"Connection to the indicator lost"},
         "Connection to the indicator lost"},
    };
    const QString file = CleanBackup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rig = CalRig::WithSimulator(c.sim);
        rig->dialogs.answers = {false}; // the save question: nothing stored
        EXPECT_EQ(Raised([&] { TCalibrationBackup(rig->frame, Viewer).Restore(file); }), c.raised);
        EXPECT_EQ(rig->dialogs.texts(), c.boxes);
        // After a refused or unanswered block the rest is still sent, which makes five writes.
        // When the line closes on the third write, that one is the last.
        EXPECT_EQ(BlockWrites(rig->Sent()).size(), c.name == QStringLiteral("line lost") ? 3 : 5);
        EXPECT_EQ(rig->CountSent("TDD1;"), 0);
        EXPECT_EQ(rig->reads, 0) << "no settings read after a failed restore";
        EXPECT_FALSE(rig->link.CalibrationBusy());
    }

    // Yes to the question stores what the indicator holds, and says so.
    auto rig = CalRig::WithSimulator(Faulty(Kind::Refuse, "BCA", 3));
    // No answer is scripted here, so the question counts as Yes. The restore still ends in an
    // error, because storing a mixed calibration does not make it the one in the file.
    EXPECT_EQ(Raised([&] { TCalibrationBackup(rig->frame, Viewer).Restore(file); }),
              "Calibration not restored: block 2 not accepted; the mixed calibration is stored");
    EXPECT_EQ(rig->CountSent("TDD1;"), 1);
}

// Real boxes run their own event loop: the late answers arrive while "Instrument Not
// Responding" is open, and none of them is taken for the block sent after it (nor for the
// "TDD1;" after the Yes, which is late as well).
TEST(Restore, LateAnswersArrivingUnderAnOpenBoxCountForNoBlock)
{
    // An answer needs 300 ms and the time-out strikes at 200 ms, so it arrives about 100 ms into a
    // box that stays open for 400 ms.
    kxsim::SimOptions late;
    late.delayMs = 300;
    const QString file = CleanBackup();
    auto rig = CalRig::WithSimulator(late);
    kxtest::OpenBoxDialogs boxes(400);
    boxes.closeWhen = [] { return false; }; // each box stays open for 400 ms
    EXPECT_EQ(Raised([&] { TCalibrationBackup(rig->frame, Viewer).Restore(file); }),
              "Calibration not restored: blocks 0, 1, 2, 3 and 4 not accepted, and saving the calibration in "
              "the indicator failed");
    // Five time-outs for the blocks, the question at index 5, and one more time-out for the store
    // command make seven boxes, six of them with the same text.
    ASSERT_EQ(boxes.texts.size(), 7);
    EXPECT_EQ(boxes.texts.filter("Instrument Not Responding").size(), 6);
    EXPECT_TRUE(boxes.texts[5].startsWith("Blocks 0, 1, 2, 3 and 4 were not accepted"));
    EXPECT_EQ(rig->CountSent("TDD1;"), 1);
    EXPECT_EQ(boxes.open, 0);
}

// The command line's restore asks nothing: the differences are accepted before it starts.
TEST(Restore, AnAcceptedRestoreStoresWithoutAQuestion)
{
    auto rig = CalRig::WithSimulator();
    // Reading the file and sending it are two steps here. The first reports the differences
    // without asking, and the second takes them as accepted, so a caller has to look at the list
    // in between.
    TCalibrationBackup backup(rig->frame, Viewer);
    const TRestoreFile file = backup.ReadRestoreFile(CleanBackup());
    EXPECT_TRUE(file.differences.isEmpty());
    backup.RestoreAccepted(file);
    EXPECT_TRUE(rig->dialogs.texts().isEmpty());
    EXPECT_EQ(BlockWrites(rig->Sent()).size(), 5);
    EXPECT_EQ(rig->Sent().last(), "TDD1;");
    EXPECT_EQ(rig->reads, 1);

    // The differences are worked out against the settings record at the time of the call. The same
    // file that matched above now differs in model and serial number, listed in that order.
    rig->settings.Working.UnitSerial = "7654321";
    rig->settings.Working.UnitName = "KX7301";
    EXPECT_EQ(backup.ReadRestoreFile(CleanBackup()).differences,
              (QList<TCalDifference>{TCalDifference::IndicatorModel, TCalDifference::SerialNo}));
}

} // namespace
