// Many indicators at once through the real executable: --targets against a handful of
// simulators with one that answers nothing among them, one settings file written to several
// units with their identities kept and checked by reading back, and a read-back that names the
// setting an indicator said it took and did not keep.
#include "Indicator.h"
#include "SettingsStore.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// Each simulator runs inside the test process. A failed start is only recorded as a test failure
// and the object is still returned, because a gtest ASSERT cannot be used in a function that
// returns a value.
std::unique_ptr<kxsim::Simulator> StartSim(const QByteArray& serial, const QByteArray& name,
                                           bool silent = false, QList<kxsim::CommandFault> faults = {})
{
    kxsim::SimOptions o;
    // Port 0 lets several simulators run side by side without agreeing on numbers; Target() asks
    // each one afterwards for the port it really got.
    o.tcpPort = 0;
    o.udpPort = -1;
    o.loadScript = "0:0";
    o.serial = serial;
    o.name = name;
    o.hostname = "unit-" + serial.toLower();
    o.silent = silent;
    o.commandFaults = faults;
    auto sim = std::make_unique<kxsim::Simulator>(o);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    return sim;
}

// Gives the address in the form the viewer takes on its command line and repeats in its results,
// so the tests use it both as input and as expected text. The simulator must have been started, or
// there is no port to name.
QString Target(const kxsim::Simulator& sim)
{
    return QStringLiteral("tcp:127.0.0.1:%1").arg(sim.tcpPort());
}

// The folder of this test program's files.
const QString& Folder()
{
    // Made on the first call and then shared by the tests of this process, so two tests that must
    // not see each other's files need different file names.
    static const QString folder = kxtest::tempDir();
    return folder;
}

// An existing file is truncated, which lets a test rewrite a file it has just read. The data is
// flushed when the local QFile closes on return, before the caller can hand the path to a viewer.
QString WriteFile(const QString& name, const QByteArray& text)
{
    QFile f(Folder() + "/" + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
}

// The viewer with its standard input given, served by the test's own event loop.
kxtest::ViewerRun RunWithInput(const QStringList& arguments, const QByteArray& input)
{
    QProcess viewer;
    kxtest::startViewer(viewer, arguments);
    viewer.write(input);
    // The viewer sees the end of its input only once this channel is closed; Qt closes it after
    // the bytes already queued have been written.
    viewer.closeWriteChannel();
    // The wait has to keep the event loop turning: the simulators the viewer talks to live in this
    // process and could not answer during a blocking wait.
    EXPECT_TRUE(kxtest::waitUntil([&] { return viewer.state() == QProcess::NotRunning; }, 60000));
    // A crashed process has no meaningful exit code, so -1 stands for it and matches none of the
    // codes the tests expect.
    return {viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1,
            QString::fromLocal8Bit(viewer.readAllStandardOutput()),
            QString::fromLocal8Bit(viewer.readAllStandardError())};
}

// Every test gets fresh simulators, so settings changed by one test never reach the next. Serial
// numbers count from 1 and the vector from 0: sims[0] is SN1 with the name LINE1, sims[3] is SN4
// with LINE4.
class Fleet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 4; ++i)
            sims.push_back(StartSim("SN" + QByteArray::number(i), "LINE" + QByteArray::number(i)));
        dead = StartSim("DEAD", "DEAD", true);
    }
    // The live settings inside a running simulator, by vector index, so Store(3) belongs to SN4.
    // Tests use it to prepare a unit and to check what it holds without going through the viewer.
    kxsim::SettingsStore& Store(int i) { return sims[std::size_t(i)]->indicator().settings(); }

    std::vector<std::unique_ptr<kxsim::Simulator>> sims;
    std::unique_ptr<kxsim::Simulator> dead;
};

TEST_F(Fleet, EveryTargetIsRunAndSummedUpTheDeadOneCostsOnlyItself)
{
    // The targets as a technician keeps them: comments, blank lines, a target twice.
    QByteArray list = "# line 2\n\n";
    // The comment behind the address shares its line, so the viewer must cut it off and not only
    // skip lines that begin with a hash.
    for (const auto& sim : sims)
        list += Target(*sim).toLatin1() + "   # a scale\n";
    // The repeated first unit must not run twice: six target lines name five different targets,
    // which with the title line makes the six output lines expected below.
    list += Target(*dead).toLatin1() + '\n' + Target(*sims[0]).toLatin1() + '\n';
    const QString targets = WriteFile("targets.txt", list);
    const QString folder = Folder() + "/saved";
    ASSERT_TRUE(QDir().mkpath(folder));

    // The placeholders are filled in per target, so the units do not overwrite one another's file:
    // the first becomes SN1-LINE1.qis. With three jobs at once the runs may finish in any order,
    // yet the results are expected in the order of the list.
    const kxtest::ViewerRun run = kxtest::runViewer(
        {"--targets", targets, "--jobs", "3", "--read-settings", folder + "/{serial}-{name}.qis"}, 60000);
    // One failed target is enough for exit code 1, although the other four succeed.
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << run.out.toStdString();
    EXPECT_EQ(lines[0], "target\tserial\tresult\tmessage");
    for (int i = 0; i < 4; ++i) {
        const QString serial = QStringLiteral("SN%1").arg(i + 1);
        const QString file = folder + QStringLiteral("/%1-LINE%2.qis").arg(serial).arg(i + 1);
        EXPECT_EQ(lines[i + 1], QStringList({Target(*sims[std::size_t(i)]), serial, "ok",
                                             QStringLiteral("Settings of %1 saved to %2").arg(serial, file)})
                                    .join('\t'));
        EXPECT_TRUE(QFile::exists(file));
    }
    // The dead unit never told its serial number, so the table shows a dash in that column.
    EXPECT_TRUE(lines[5].startsWith(Target(*dead) + "\t-\tfailed\t")) << lines[5].toStdString();
    // Progress goes on standard error, after its target.
    EXPECT_TRUE(run.err.contains(Target(*sims[2]) + ": Reading the settings of the indicator"));

    // The same as JSON lines, the targets piped in as --discover prints them.
    QByteArray discovered = "IP Address\tDevice Class\tDevice\tSerial Number\tSoftware Version\tCustom "
                            "Identifier\tMAC Address\tTCP Port\tHostname\n";
    // Only the address in the first column and the port in the eighth identify the unit. The
    // serial column holds a mere "x", while the result must say SN2, which shows that the serial
    // comes from the indicator and not from the list.
    for (const auto& sim : {sims[1].get(), dead.get()})
        discovered += "127.0.0.1\tKX7300\tKX7300\tx\tR60u\tx\t00:1B\t" + QByteArray::number(sim->tcpPort()) +
                      "\tkx7300\n";
    const kxtest::ViewerRun json =
        RunWithInput({"--targets", "-", "--json", "--query", "IDN?", "--quiet"}, discovered);
    EXPECT_EQ(json.code, 1);
    lines = json.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << json.out.toStdString();
    // Text that is not valid JSON gives an empty object here, so a broken line fails the
    // comparisons below instead of crashing the test.
    const QJsonObject ok = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(ok.value("target").toString(), Target(*sims[1]));
    EXPECT_EQ(ok.value("serial").toString(), "SN2");
    EXPECT_EQ(ok.value("name").toString(), "LINE2");
    EXPECT_EQ(ok.value("result").toString(), "ok");
    EXPECT_EQ(ok.value("exit").toInt(), 0);
    EXPECT_EQ(ok.value("message").toString(), "\"LINE2\",\"SN2\",\"R60u\"");
    const QJsonObject failed = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(failed.value("result").toString(), "failed");
    EXPECT_EQ(failed.value("exit").toInt(), 1);
    EXPECT_EQ(failed.value("message").toString(), "Instrument Not Responding");
    EXPECT_EQ(failed.value("serial").toString(), "");
}

// The file is read from SN1, edited, and written to three units that were first given network
// settings and addresses of their own. The simulators' stores then show field by field which
// values stayed and which came from the file.
TEST_F(Fleet, OneFileWrittenToEveryUnitKeepsEachIdentityAndIsReadBack)
{
    // The file of unit 1, its buzzer and DNS server changed; units 2 to 4 get it.
    const kxtest::ViewerRun read =
        kxtest::runViewer({"--connect", Target(*sims[0]), "--read-settings", Folder() + "/line.qis"});
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    QFile file(Folder() + "/line.qis");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The start of the hardware address anchors the second pattern, so only the pair of addresses
    // directly before it is touched, and of that pair only the first changes. It is field 4 of
    // ETH, checked below as 10.0.0.53.
    text.replace("BUZ0", "BUZ1").replace("\"0.0.0.0\",\"0.0.0.0\",\"00:", "\"10.0.0.53\",\"0.0.0.0\",\"00:");
    const QString line = WriteFile("line.qis", text);
    QByteArray others;
    for (int i = 1; i < 4; ++i) {
        Store(i).write("ETH", "0,\"10.1.0." + QByteArray::number(i) +
                                  "\",\"255.255.0.0\",\"10.1.0.254\","
                                  "\"0.0.0.0\",\"0.0.0.0\",\"00:1B:7A:00:12:34\",\"scale" +
                                  QByteArray::number(i) + "\"");
        Store(i).write("ADR", QByteArray::number(10 + i));
        others += Target(*sims[std::size_t(i)]).toLatin1() + '\n';
    }
    const kxtest::ViewerRun run = kxtest::runViewer({"--targets", WriteFile("others.txt", others),
                                                     "--write-settings", line, "--keep-identity", "--verify"},
                                                    60000);
    EXPECT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
    // The tabs tie the match to the result and message columns, so exactly three targets must
    // report both success and a completed read-back.
    EXPECT_EQ(run.out.count("\tok\tRead back: the indicator holds every setting written"), 3)
        << run.out.toStdString();
    for (int i = 1; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        EXPECT_EQ(Store(i).text("IDN", -1, 0), "LINE" + QByteArray::number(i + 1));
        EXPECT_EQ(Store(i).number("ADR", -1, 0), 10 + i);
        EXPECT_EQ(Store(i).number("ETH", -1, 0), 0);
        EXPECT_EQ(Store(i).text("ETH", -1, 1), "10.1.0." + n);
        EXPECT_EQ(Store(i).text("ETH", -1, 2), "255.255.0.0");
        EXPECT_EQ(Store(i).text("ETH", -1, 3), "10.1.0.254");
        EXPECT_EQ(Store(i).text("ETH", -1, 7), "scale" + n);
        // What is not identity came from the file.
        EXPECT_EQ(Store(i).text("ETH", -1, 4), "10.0.0.53");
        EXPECT_EQ(Store(i).number("BUZ", -1, 0), 1);
    }

    // Without --keep-identity the file renames the unit, and says so first.
    const kxtest::ViewerRun renamed =
        kxtest::runViewer({"--connect", Target(*sims[3]), "--write-settings", line, "--quiet"});
    // The identity warning does not count as a failure, and it appears even with --quiet.
    EXPECT_EQ(renamed.code, 0);
    EXPECT_TRUE(renamed.err.contains(
        "line.qis (unit name, address, DHCP, IP address, mask, gateway, host name) is not that of SN4"))
        << renamed.err.toStdString();
    // This unit was LINE4 until now; LINE1 is the name stored in the file read from the first
    // unit.
    EXPECT_EQ(Store(3).text("IDN", -1, 0), "LINE1");
}

// A stopped run (Ctrl+C, a kill) ends the targets still running, starts no other, and still
// sums them all up.
TEST_F(Fleet, AStoppedRunEndsItsTargetsAndSaysWhichNeverRan)
{
    // The list alternates the dead unit with live ones and starts with the dead one. With a single
    // job, the silent target holds the only slot while the live ones wait behind it.
    QByteArray list;
    for (int i = 0; i < 3; ++i)
        list += Target(*dead).toLatin1() + "\n" + Target(*sims[std::size_t(i)]).toLatin1() + '\n';
    QProcess viewer;
    kxtest::startViewer(viewer,
                        {"--targets", WriteFile("stopped.txt", list), "--jobs", "1", "--query", "IDN?"});
    // Stopping before the first target has begun would test something else, so the test waits
    // until a connection attempt is reported.
    ASSERT_TRUE(
        kxtest::waitUntil([&] { return viewer.readAllStandardError().contains("Connecting to"); }, 10000));
    // On Unix this sends SIGTERM, which a process can handle; the summary checked below has to be
    // written after it arrives.
    viewer.terminate();
    ASSERT_TRUE(kxtest::waitUntil([&] { return viewer.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(viewer.exitCode(), 1);
    const QStringList lines =
        QString::fromLocal8Bit(viewer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5); // the titles and four targets (the dead one once)
    EXPECT_EQ(lines[1], Target(*dead) + "\t-\tcrashed\tended: the run was stopped");
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(lines[i].endsWith("\t-\tnot run\tnot run: the run was stopped"))
            << lines[i].toStdString();
}

// The options are every target's: once a target's run refuses them, no other indicator is
// connected to, and the run ends as a usage error.
TEST_F(Fleet, OptionsOneTargetRefusesStartNoOtherTarget)
{
    QByteArray list;
    for (int i = 0; i < 3; ++i)
        list += Target(*sims[std::size_t(i)]).toLatin1() + '\n';
    const kxtest::ViewerRun run =
        kxtest::runViewer({"--targets", WriteFile("refused.txt", list), "--jobs", "1", "--log",
                           Folder() + "/refused.csv", "--duration", "5s"});
    EXPECT_EQ(run.code, 2) << run.err.toStdString();
    // With one job the first target meets the refusal alone, so a second connection could only
    // come from carrying on after it.
    EXPECT_EQ(run.err.count("Connecting to"), 1) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    const QString why = "--duration 5s: expected a number of seconds above 0 and at most 2592000";
    // The serial is already known here: this target was connected to and identified before its
    // options were refused.
    EXPECT_EQ(lines[1], Target(*sims[0]) + "\tSN1\tusage\t" + why);
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(lines[i], Target(*sims[std::size_t(i - 1)]) +
                                "\t-\tnot run\tnot run: the options were refused (" + why + ")");
}

// The dead unit sits between two live ones, which shows that a failure neither stops the later
// targets nor loses its own row in the summary.
TEST_F(Fleet, AnInventoryKeepsEveryUnitsFilesAndSumsThemUp)
{
    const QString targets =
        WriteFile("inventory-targets.txt", Target(*sims[0]).toLatin1() + '\n' + Target(*dead).toLatin1() +
                                               '\n' + Target(*sims[1]).toLatin1() + '\n');
    const QString dir = Folder() + "/inventory";
    const kxtest::ViewerRun run =
        kxtest::runViewer({"--targets", targets, "--inventory", dir, "--quiet"}, 60000);
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    for (const char* serial : {"SN1", "SN2"})
        for (const char* file : {"identity.txt", "settings.qis", "calibration.cal", "report.txt"})
            EXPECT_TRUE(QFile::exists(dir + "/" + serial + "/" + file)) << serial << "/" << file;
    QFile csv(dir + "/inventory.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    // Splitting at the line feed leaves an empty last piece, and each row keeps the carriage
    // return of its CRLF ending, which is why the expected rows end in \r.
    ASSERT_EQ(rows.size(), 5); // the titles, three targets, the end of the last line
    EXPECT_EQ(rows[0], "target,serial,name,version,result,message,folder\r");
    EXPECT_EQ(rows[1], "\"" + Target(*sims[0]).toLatin1() +
                           "\",\"SN1\",\"LINE1\",\"R60u\",\"ok\",\"Inventory of SN1 saved to " +
                           dir.toLatin1() + "/SN1\",\"SN1\"\r");
    EXPECT_TRUE(rows[2].startsWith("\"" + Target(*dead).toLatin1() + "\",\"\",\"\",\"\",\"failed\","))
        << rows[2].constData();
    EXPECT_TRUE(rows[3].contains("\"SN2\",\"LINE2\""));
}

TEST(FleetVerify, ASettingTheIndicatorDidNotKeepIsNamed)
{
    // The fault makes the simulator accept BUZ without storing it, so only reading back can reveal
    // the loss. ENU has no fault and serves as the control: it must arrive as 3.
    const auto sim = StartSim("SN9", "LINE9", false, {{kxsim::CommandFault::Kind::Forget, "BUZ", 0}});
    const QString line = WriteFile("buzzer.qis", "BUZ1\r\nENU3\r\n");
    const kxtest::ViewerRun run =
        kxtest::runViewer({"--connect", Target(*sim), "--write-settings", line, "--verify", "--quiet"});
    EXPECT_EQ(run.code, 1);
    // Both settings count as written because the indicator accepted both; the failure shows only
    // in the exit code and on standard error.
    EXPECT_TRUE(run.out.startsWith("2 settings written\n")) << run.out.toStdString();
    EXPECT_EQ(run.err,
              "Special: Buzzer Enable: written BUZ1, the indicator holds BUZ0\n"
              "Verify failed: the indicator does not hold what was written: Special: Buzzer Enable\n");
    EXPECT_EQ(sim->indicator().settings().number("ENU", -1, 0), 3);

    // The reply of --query as a JSON object, its fields without their quotes.
    const kxtest::ViewerRun query =
        kxtest::runViewer({"--connect", Target(*sim), "--query", "IDN?", "--json"});
    EXPECT_EQ(query.code, 0);
    // The reply field keeps the quotes the indicator sent, escaped for JSON, while the fields
    // array holds the same three values without them.
    EXPECT_EQ(query.out, "{\"command\":\"IDN?\",\"fields\":[\"LINE9\",\"SN9\",\"R60u\"],"
                         "\"reply\":\"\\\"LINE9\\\",\\\"SN9\\\",\\\"R60u\\\"\"}\n");
}

} // namespace
