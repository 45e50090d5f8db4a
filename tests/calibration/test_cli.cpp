// --backup-cal and --restore-cal through the real executable, with no display, against the
// in-process simulator.
#include "IniFile.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using Kind = kxsim::CommandFault::Kind;

namespace
{

// Runs the viewer as a process of its own against a simulator living in the test. What the
// indicator received is collected from the simulator's traffic signal, so the tests see the
// commands themselves and not only what the viewer reports.
class CalibrationVerbs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = kxtest::tempDir();
        StartSim({});
    }

    // A fresh indicator (factory calibration) misbehaving as asked.
    void StartSim(const QList<kxsim::CommandFault>& faults)
    {
        // The old simulator goes before the new one is made, and its traffic connection goes with
        // it. Port 0 may give another port each time, which is why the address is put together
        // anew for each run.
        sim.reset();
        kxsim::SimOptions options;
        options.tcpPort = 0;
        options.udpPort = -1;
        options.commandFaults = faults;
        sim = std::make_unique<kxsim::Simulator>(options);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        received.clear();
        QObject::connect(sim.get(), &kxsim::Simulator::traffic, sim.get(), [this](const QByteArray& line) {
            // Lines marked << are those the indicator received; mid(3) cuts off the mark and the
            // space. Only block commands, queries included, and the store command are kept, so an
            // empty list means that no calibration command arrived at all.
            if (line.startsWith("<< BCA") || line.startsWith("<< TDD1"))
                received << line.mid(3);
        });
    }

    // The exit code; standard output and error are kept. The simulator answers meanwhile.
    int Viewer(const QStringList& arguments)
    {
        // Cleared for each run, so the counts below cover the latest run only and not the backup
        // before it.
        received.clear();
        const QString target = QStringLiteral("tcp:127.0.0.1:%1").arg(sim->tcpPort());
        const kxtest::ViewerRun run = kxtest::runViewer(QStringList{"--connect", target} + arguments, 60000);
        out = run.out;
        err = run.err;
        return run.code;
    }
    // The one-line failure: the last line on standard error.
    std::string Failure() const { return err.trimmed().split('\n').last().toStdString(); }
    // Counts the block writes of the latest run. A BCA? query adds nothing, so a backup alone
    // gives 0.
    int BlockWrites() const
    {
        int writes = 0;
        for (const QByteArray& command : received)
            writes += command.startsWith("BCA") && !command.startsWith("BCA?");
        return writes;
    }

    std::unique_ptr<kxsim::Simulator> sim;
    QString dir, out, err;
    QList<QByteArray> received; // the calibration commands the indicator got, in order
};

TEST_F(CalibrationVerbs, TheOwnBackupRestoresWithoutAnOptionAndAnotherUnitsNeedsOne)
{
    const QString file = dir + "/line3.cal";
    ASSERT_EQ(Viewer({"--backup-cal", file}), 0) << err.toStdString();
    EXPECT_EQ(out, "Calibration of KX7300 (serial number 1234567, software R60u) saved to " + file + "\n");
    TIniFile ini;
    ASSERT_TRUE(ini.Load(file));
    EXPECT_EQ(ini.ReadString("Header", "IndicatorModel", {}), "KX7300");

    // The file comes from this very unit, so there is no difference to accept and no option is
    // needed.
    ASSERT_EQ(Viewer({"--restore-cal", file}), 0) << err.toStdString();
    EXPECT_EQ(out,
              "Calibration restored to KX7300 (serial number 1234567, software R60u) from " + file + "\n");
    EXPECT_EQ(BlockWrites(), 5);
    EXPECT_TRUE(received.last().startsWith("TDD1"));

    // Another indicator's file; a damaged checksum besides.
    ini.WriteString("Header", "IndicatorSerialNo", "7654321");
    // The checksum covers the block lines and not the header, so it still holds after this change
    // and the serial number is the only difference.
    ASSERT_TRUE(ini.Save(file));
    const QString otherUnit = "KX7300 serial number is different in " + file +
                              ": nothing sent; --yes --other-unit restores another unit's calibration";
    struct Case {
        QStringList options;
        int code;
        QString failure;
    };
    // Neither option is enough alone: another unit's file needs both, and the message is the same
    // for whatever is missing.
    const Case serial[] = {
        {{}, 1, otherUnit},
        {{"--yes"}, 1, otherUnit},
        {{"--other-unit"}, 1, otherUnit},
        {{"--yes", "--other-unit"}, 0, {}},
    };
    for (const Case& c : serial) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        EXPECT_EQ(Viewer(QStringList{"--restore-cal", file} + c.options), c.code) << err.toStdString();
        if (c.code != 0) {
            EXPECT_EQ(Failure(), c.failure.toStdString());
            EXPECT_EQ(BlockWrites(), 0);
            EXPECT_TRUE(out.isEmpty());
        } else {
            EXPECT_EQ(BlockWrites(), 5);
        }
    }

    // The right serial number is put back first, so the checksum is the only thing left to object
    // to.
    ini.WriteString("Header", "IndicatorSerialNo", "1234567");
    ini.WriteInteger("CalData", "Checksum", 1);
    ASSERT_TRUE(ini.Save(file));
    EXPECT_EQ(Viewer({"--restore-cal", file}), 1);
    EXPECT_EQ(Failure(),
              ("Stored checksum is incorrect in " + file + ": nothing sent; --yes restores it all the same")
                  .toStdString());
    EXPECT_EQ(BlockWrites(), 0);
    // For a wrong checksum --yes is enough; --other-unit is asked for only when the unit differs.
    EXPECT_EQ(Viewer({"--restore-cal", file, "--yes"}), 0) << err.toStdString();
}

TEST_F(CalibrationVerbs, ARestoreNamesTheBlocksNotTakenAndStoresNothing)
{
    const QString file = dir + "/clean.cal";
    ASSERT_EQ(Viewer({"--backup-cal", file}), 0) << err.toStdString();
    const std::string powerCycle =
        "; the mixed calibration was not stored, a power cycle of the indicator brings back its stored "
        "calibration";
    struct Case {
        kxsim::CommandFault fault;
        std::string failure;
        int writes;
    };
    // A count of 3 hits the third write, block 2, and 0 hits all of them. The reason in brackets
    // is given for each block and joined with semicolons. The viewer goes on after a bad block,
    // hence five writes, while a closed line ends it at the third.
    const Case cases[] = {
        {{Kind::Refuse, "BCA", 3},
         "Calibration not restored: block 2 not accepted (the indicator refused BCA2)" + powerCycle,
         5},
        {{Kind::Garble, "BCA", 3},
         "Calibration not restored: block 2 not accepted (BCA2 answered with a reply that cannot be read)" +
             powerCycle,
         5},
        {{Kind::Ignore, "BCA", 3},
         "Calibration not restored: block 2 not accepted (BCA2 not answered)" + powerCycle,
         5},
        {{Kind::Refuse, "BCA", 0},
         "Calibration not restored: blocks 0, 1, 2, 3 and 4 not accepted (the indicator refused BCA0; the "
         "indicator refused BCA1; the indicator refused BCA2; the indicator refused BCA3; the indicator "
         "refused BCA4)" +
             powerCycle,
         5},
        {{Kind::Close, "BCA", 3}, "Connection to the indicator lost", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        StartSim({c.fault});
        // The faults count every BCA command: no backup reads the blocks first.
        EXPECT_EQ(Viewer({"--restore-cal", file, "--no-backup"}), 1);
        EXPECT_EQ(Failure(), c.failure);
        EXPECT_EQ(BlockWrites(), c.writes);
        // There is no one to ask on the command line, so a mixed calibration is left unstored and
        // the indicator can return to its own after a power cycle.
        EXPECT_FALSE(received.last().startsWith("TDD1")) << "no store after a failed block";
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST_F(CalibrationVerbs, ABackupNamesTheBlockNotRead)
{
    struct Case {
        kxsim::CommandFault fault;
        std::string failure; // %1: the file
    };
    const std::string saved = "; 4 of 5 calibration blocks saved to ";
    // Any reply that cannot be used costs one block and keeps the other four. An overlong reply is
    // reported in the same words as a garbled one. The closed line has its own message, without a
    // count or a file name.
    const Case cases[] = {
        {{Kind::Refuse, "BCA?2", 0},
         "Backup incomplete: block 2 not read (the indicator refused BCA?2)" + saved},
        {{Kind::Garble, "BCA?2", 0},
         "Backup incomplete: block 2 not read (BCA?2 answered with a reply that cannot be read)" + saved},
        {{Kind::Ignore, "BCA?2", 0}, "Backup incomplete: block 2 not read (BCA?2 not answered)" + saved},
        {{Kind::Long, "BCA?2", 0},
         "Backup incomplete: block 2 not read (BCA?2 answered with a reply that cannot be read)" + saved},
        {{Kind::Close, "BCA?2", 0}, "Connection to the indicator lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        StartSim({c.fault});
        const QString file = dir + "/partial.cal";
        // The cases share one path, so the file of the case before has to go; otherwise the check
        // for its existence would say nothing about this run.
        QFile::remove(file);
        EXPECT_EQ(Viewer({"--backup-cal", file}), 1);
        const bool lost = c.fault.kind == Kind::Close;
        // The texts in the table stop before the path, which is added here except for the lost
        // line.
        EXPECT_EQ(Failure(), lost ? c.failure : c.failure + file.toStdString());
        // An incomplete backup is still written, though the exit code is 1. Only the lost line
        // leaves no file.
        EXPECT_EQ(QFile::exists(file), !lost);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST_F(CalibrationVerbs, UsageAndFileFailures)
{
    EXPECT_EQ(Viewer({"--restore-cal", dir + "/missing.cal", "--yes"}), 1);
    EXPECT_EQ(Failure(), ("Cannot open " + dir + "/missing.cal").toStdString());
    // Missing folders on the way to the file are not created; the backup fails instead.
    EXPECT_EQ(Viewer({"--backup-cal", dir + "/no/such/folder/x.cal"}), 1);
    EXPECT_EQ(Failure(), ("Unable to write to " + dir + "/no/such/folder/x.cal").toStdString());

    // Random bytes hold no calibration: nothing is sent, --yes or not.
    const QString noise = dir + "/noise.cal";
    QFile file(noise);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(1 << 20, '\0');
    // A fixed formula gives the same bytes on every run. The second term changes every 256 bytes:
    // index 0 gives 0 and index 256 gives 31, where the first term alone would repeat. The
    // unsigned arithmetic may wrap without harm, as only the low byte is used.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(
            (static_cast<quint32>(i) * 7919u + (static_cast<quint32>(i) >> 8) * 31u) & 0xFFu);
    file.write(bytes);
    // Closing writes out what is still buffered, before another process opens the file.
    file.close();
    EXPECT_EQ(Viewer({"--restore-cal", noise, "--yes", "--other-unit"}), 1);
    EXPECT_EQ(Failure(), (noise + " holds no calibration blocks").toStdString());
    // Queries are recorded too, so an empty list shows that the file is turned down before the
    // indicator's own calibration is even read for the history.
    EXPECT_TRUE(received.isEmpty());
}

// A restore first keeps the calibration the indicator holds in the unit's history; when it
// cannot keep it, it sends no block, unless --no-backup.
TEST_F(CalibrationVerbs, ARestoreFirstKeepsTheCalibrationItReplaces)
{
    const QString file = dir + "/unit.cal";
    ASSERT_EQ(Viewer({"--backup-cal", file}), 0) << err.toStdString();
    const QString config = dir + "/c.ini";
    ASSERT_EQ(Viewer({"--config", config, "--restore-cal", file}), 0) << err.toStdString();
    // The history folder lies beside the settings file named with --config, with one folder for
    // each serial number.
    const QString unitFolder = dir + "/history/1234567";
    const QStringList kept = QDir(unitFolder).entryList({"*.cal"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(err.contains("Calibration of 1234567 kept in " + unitFolder + "/" + kept[0]))
        << err.toStdString();
    TIniFile saved, backup;
    ASSERT_TRUE(saved.Load(file));
    ASSERT_TRUE(backup.Load(unitFolder + "/" + kept[0]));
    // The file was saved from this same indicator, so the calibration kept before the restore has
    // to match it, checksum included.
    for (const char* key : {"BCA0", "BCA1", "BCA2", "BCA3", "BCA4", "Checksum"})
        EXPECT_EQ(backup.ReadString("CalData", key, {}), saved.ReadString("CalData", key, {})) << key;
    EXPECT_EQ(backup.ReadString("Header", "IndicatorSerialNo", {}), "1234567");

    ASSERT_TRUE(QDir(dir + "/history").removeRecursively());
    // A plain file now has the name of the history folder, so the folder for the unit cannot be
    // made and keeping the calibration fails.
    QFile blocker(dir + "/history");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(Viewer({"--config", config, "--restore-cal", file}), 1);
    // No block may go out when the copy fails, since it would replace a calibration that has not
    // been kept.
    EXPECT_EQ(BlockWrites(), 0);
    EXPECT_TRUE(Failure().starts_with("No backup of the indicator's calibration could be made ("))
        << Failure();
    // The blocker is still in place: --no-backup skips the copy altogether, so the restore goes
    // through.
    EXPECT_EQ(Viewer({"--config", config, "--restore-cal", file, "--no-backup"}), 0) << err.toStdString();
    EXPECT_EQ(BlockWrites(), 5);
}

} // namespace
