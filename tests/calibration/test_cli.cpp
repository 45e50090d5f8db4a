// --backup-cal and --restore-cal through the real executable, with no display, against the
// in-process simulator.
#include "IniFile.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <gtest/gtest.h>

namespace
{

class CalibrationVerbs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kxsim::SimOptions options;
        options.tcpPort = 0;
        options.udpPort = -1;
        sim = std::make_unique<kxsim::Simulator>(options);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        dir = kxtest::tempDir();
    }

    // The exit code; standard output and error are kept. The simulator answers meanwhile.
    int Viewer(const QStringList& arguments)
    {
        const QString target = QStringLiteral("tcp:127.0.0.1:%1").arg(sim->tcpPort());
        const kxtest::ViewerRun run = kxtest::runViewer(QStringList{"--connect", target} + arguments, 60000);
        out = run.out;
        err = run.err;
        return run.code;
    }

    std::unique_ptr<kxsim::Simulator> sim;
    QString dir, out, err;
};

TEST_F(CalibrationVerbs, BackupThenRestoreAskingFirst)
{
    const QString file = dir + "/line3.cal";
    ASSERT_EQ(Viewer({"--backup-cal", file}), 0) << err.toStdString();
    EXPECT_EQ(out, "Calibration of KX7300 (serial number 1234567, software R60u) saved to " + file + "\n");
    TIniFile ini;
    ASSERT_TRUE(ini.Load(file));
    EXPECT_EQ(ini.ReadString("Header", "IndicatorModel", {}), "KX7300");

    // Another indicator's file: the question stops the run unless --yes answers it.
    ini.WriteString("Header", "IndicatorSerialNo", "7654321");
    ASSERT_TRUE(ini.Save(file));
    const int commands = sim->commandCount();
    EXPECT_EQ(Viewer({"--restore-cal", file}), 1);
    EXPECT_TRUE(err.trimmed().endsWith("KX7300 serial number is different. Continue?")) << err.toStdString();
    EXPECT_TRUE(out.isEmpty());

    ASSERT_EQ(Viewer({"--restore-cal", file, "--yes"}), 0) << err.toStdString();
    EXPECT_EQ(out,
              "Calibration restored to KX7300 (serial number 1234567, software R60u) from " + file + "\n");
    EXPECT_GT(sim->commandCount(), commands);
}

TEST_F(CalibrationVerbs, UsageAndFileFailures)
{
    EXPECT_EQ(Viewer({"--restore-cal", dir + "/missing.cal", "--yes"}), 1);
    EXPECT_TRUE(err.trimmed().endsWith("Cannot open " + dir + "/missing.cal")) << err.toStdString();
    EXPECT_EQ(Viewer({"--backup-cal", dir + "/no/such/folder/x.cal"}), 1);
    EXPECT_TRUE(err.trimmed().endsWith("Unable to write to " + dir + "/no/such/folder/x.cal"))
        << err.toStdString();
}

} // namespace
