// --log through the real executable without a display, against the in-process simulator:
// the log file and CSV it writes, the commands the indicator saw, and a usage error.
#include "Simulator.h"
#include "TestUtil.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

int RunLog(const QStringList& arguments, QString* err)
{
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    viewer.setProcessEnvironment(env);
    viewer.start(QStringLiteral(KX_BIN_DIR "/vKX7300"),
                 QStringList{"--config", kxtest::tempDir() + "/none.ini"} + arguments);
    EXPECT_TRUE(viewer.waitForStarted());
    EXPECT_TRUE(kxtest::waitUntil([&] { return viewer.state() == QProcess::NotRunning; }, 30000));
    *err = QString::fromLocal8Bit(viewer.readAllStandardError());
    return viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
}

} // namespace

TEST(CommandLineLog, LogsForTheDurationAndWritesTheLogFileAndCsv)
{
    kxsim::SimOptions options;
    options.tcpPort = 0;
    options.udpPort = -1;
    options.verbose = true;
    kxsim::Simulator sim(options);
    QString error;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    QList<QByteArray> traffic;
    QObject::connect(&sim, &kxsim::Simulator::traffic, &sim, [&](const QByteArray& line) { traffic << line; });

    const QString dir = kxtest::tempDir();
    QString err;
    const int code = RunLog({"--connect", QStringLiteral("tcp:127.0.0.1:%1").arg(sim.tcpPort()), "--log",
                             dir + "/run.log", "--duration", "2", "--channel", "1=Motion", "--channel",
                             "3=Output 1", "--comment", "Filler 2", "--csv", dir + "/run.csv"},
                            &err);
    ASSERT_EQ(code, 0) << err.toStdString();

    QFile log(dir + "/run.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_GT(lines.size(), 50); // the simulator sends 50 samples a second
    EXPECT_EQ(lines[0], "Filler 2\r");
    EXPECT_EQ(lines[1], "1,0,3,0,0,0,0,0,\r");
    for (int i = 2; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].count(','), 9) << lines[i].constData();
    QFile csv(dir + "/run.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readLine(), "Time (s),Weight (kg),Motion,Output 1\r\n");

    // The settings first, then logging as Start and Stop do it.
    const auto at = [&](const QByteArray& line) { return traffic.lastIndexOf(line); };
    EXPECT_GE(at("<< IAD?1"), 0);
    EXPECT_LT(at("<< IAD?1"), at("<< COF12"));
    EXPECT_LT(at("<< COF12"), at("<< MSV?,0"));
    EXPECT_LT(at("<< MSV?,0"), at("<< STP"));
}

TEST(CommandLineLog, AnUnknownRateIsAUsageError)
{
    QString err;
    EXPECT_EQ(RunLog({"--connect", "tcp:127.0.0.1:1", "--log", kxtest::tempDir() + "/x.log", "--duration", "1",
                      "--rate", "5hz"},
                     &err),
              2);
    EXPECT_TRUE(err.contains("--rate 5hz")) << err.toStdString();
}
