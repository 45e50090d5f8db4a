// The settings verbs through the real executable, without a display, against the simulator.
#include "Indicator.h"
#include "SettingsStore.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using CliRun = kxtest::ViewerRun;

// A test starts the simulator with Start(), runs the viewer as a separate process with Viewer(),
// then judges it by exit code, both output streams, the files left in dir and what the simulator
// holds or received. gtest builds a new fixture object for each test, so a test begins with its
// own folder, no simulator and an empty command list. Tests of verbs that work on files alone skip
// Start().
class CliSettings : public ::testing::Test
{
protected:
    // Replaces the running simulator, if there is one, with one in its initial state, so a test
    // can call this again for each of its cases. A failing ASSERT here returns from Start() and
    // not from the test, which then goes on with a simulator that did not start.
    void Start(const QByteArray& passcode = {}, double rejectRate = 0, QList<kxsim::CommandFault> faults = {})
    {
        kxsim::SimOptions o;
        o.commandFaults = faults;
        // Port 0 lets the system pick a free port; Viewer() asks the running simulator which one
        // it got, so tests running side by side do not collide.
        o.tcpPort = 0;
        o.udpPort = -1;
        o.loadScript = "0:0";
        o.passcode = passcode;
        o.rejectRate = rejectRate;
        sim = std::make_unique<kxsim::Simulator>(o);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        // Traffic lines that start with "<<" are kept as received commands. The marker and the
        // surrounding white space are cut off, so a test can compare with startsWith("ENU3"). The
        // simulator is also the context object of the connection, which therefore ends with it.
        QObject::connect(sim.get(), &kxsim::Simulator::traffic, sim.get(), [this](const QByteArray& line) {
            if (line.startsWith("<<"))
                received << line.mid(2).trimmed();
        });
    }

    // Serves the simulator while the program runs; no display, no platform chosen.
    CliRun Viewer(QStringList arguments, bool connect = true, const QByteArray& input = {})
    {
        // Needs Start() first, because the port comes from the running simulator. The option goes
        // in front, so the arguments of the test keep their own order behind it. With connect
        // false no simulator is touched, which also suits tests that pass a --connect of their
        // own.
        if (connect)
            arguments =
                QStringList{"--connect", QStringLiteral("tcp:127.0.0.1:%1").arg(sim->tcpPort())} + arguments;
        kxtest::ViewerOptions options;
        // One minute for the whole run, so a viewer that hangs ends as a failed test instead of
        // blocking the suite.
        options.timeoutMs = 60000;
        options.input = input;
        // The file need not exist; its folder matters as well, because the history of backups is
        // looked for beside it, in dir/history. A test that needs a configuration writes none.ini
        // itself before the run.
        options.config = dir + "/none.ini";
        return kxtest::runViewer(arguments, options);
    }

    // Writes the bytes as given: without the Text flag Qt leaves LF and CRLF alone, and some tests
    // depend on which of the two is in the file. A file of the same name is overwritten. The QFile
    // closes when it goes out of scope, so the content is on disk before the viewer opens it.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString File(const QString& name, const QByteArray& text)
    {
        QFile f(dir + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }

    // Asks the settings store inside the simulator, not the connection, so the answer does not
    // depend on the viewer under test. The result is dereferenced unchecked: a simulator must be
    // running. "2" is kg and "3" is lb, as the change lines "Units: kg -> lb" show.
    QByteArray Units() { return *sim->indicator().settings().query("ENU", {}); }

    // A test that loops over cases can assign a new folder here; File(), the configuration path
    // and the history folder all follow it.
    QString dir = kxtest::tempDir();
    std::unique_ptr<kxsim::Simulator> sim;
    // Grows over all runs of a test. Clear it before a run whose commands are to be looked at
    // alone.
    QList<QByteArray> received;
};

TEST_F(CliSettings, ReadSettingsSavesTheFile)
{
    Start();
    const QString path = dir + "/unit.qis";
    const CliRun run = Viewer({"--read-settings", path});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QFile file(path);
    // Opened without the Text flag, so the CRLF pairs arrive as they are stored and can be
    // counted.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("IDN\"KX7300\"\r\nADR1\r\n"));
    // The 51 settings, then the serial number the file was read from.
    EXPECT_EQ(bytes.count("\r\n"), 52);
    // The serial number stands last, on a line that begins with "#" and so does not look like a
    // setting command.
    EXPECT_TRUE(bytes.endsWith("\r\n#IndicatorSerialNo=1234567\r\n"));
    // The message ends in a bare LF, although the file it speaks of has CRLF line ends.
    EXPECT_EQ(run.out, "Settings of 1234567 saved to " + path + "\n");
}

// Whatever the verb, standard output carries its result alone (the data, or the one line that
// says what was written) and standard error its progress, which --quiet leaves out; a failure
// is told on standard error with --quiet too.
TEST_F(CliSettings, ResultsOnStandardOutputProgressOnStandardError)
{
    // The passcode matters to the last two runs alone. Queries, reading, and a write that finds
    // nothing to change all succeed without it.
    Start("4321");
    const QString qis = dir + "/r.qis", pdf = dir + "/r.pdf";
    const QString units = File("units.qis", "ENU3\n"), held = File("held.qis", "BUZ0\n");
    // The order of the rows counts: --report reads the r.qis that the --read-settings row has
    // saved. held.qis has BUZ0, which the indicator already holds, so that write ends before a
    // passcode is needed.
    const struct {
        QStringList arguments;
        bool connect;
        QString out;
    } cases[] = {
        {{"--query", "IDN?"}, true, "\"KX7300\",\"1234567\",\"R60u\"\n"},
        {{"--read-settings", qis}, true, "Settings of 1234567 saved to " + qis + "\n"},
        {{"--write-settings", held}, true, "Nothing to write: the indicator holds these settings\n"},
        {{"--report", qis, "--pdf", pdf}, false, "Report written to " + pdf + "\n"},
    };
    for (const auto& c : cases) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE((c.arguments.join(' ') + (quiet ? " --quiet" : "")).toStdString());
            // Both passes of a row must give the same standard output; --quiet may change standard
            // error alone.
            const CliRun run =
                Viewer(c.arguments + (quiet ? QStringList{"--quiet"} : QStringList{}), c.connect);
            EXPECT_EQ(run.code, 0) << run.err.toStdString();
            EXPECT_EQ(run.out, c.out);
            // The report is made without a connection, so it has no progress to tell and standard
            // error is empty in both passes.
            if (quiet || !c.connect)
                EXPECT_EQ(run.err, "");
            else
                EXPECT_TRUE(run.err.startsWith("Connecting to ")) << run.err.toStdString();
        }
    }

    // ENU3 differs from the kg the indicator holds, so this write does need the passcode. The
    // reason still appears under --quiet, because it is a failure and not progress.
    const CliRun refused = Viewer({"--write-settings", units, "--quiet"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "The indicator needs a passcode (--passcode DIGITS): nothing written\n");
    // The same file with the right passcode: one setting goes from kg to lb, so there is a count
    // of 1 and one change line.
    const CliRun written = Viewer({"--write-settings", units, "--passcode", "4321", "--quiet"});
    EXPECT_EQ(written.code, 0) << written.err.toStdString();
    EXPECT_EQ(written.out, "1 settings written\nUnits: kg -> lb\n");
    EXPECT_EQ(written.err, "");
}

TEST_F(CliSettings, WriteSettingsWithAndWithoutThePasscode)
{
    // The steps build on one another: two dry runs and two refused writes must leave the units at
    // 2, the next write brings them to 3, and the last one to 1.
    Start("4321");
    const QString path = File("lb.qis", "ENU3\nBUZ0\n"); // LF line ends, and one line the indicator holds

    // A file the indicator already holds: the dry run says so instead of printing nothing.
    CliRun run = Viewer({"--write-settings", File("held.qis", "BUZ0\n"), "--dry-run"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.trimmed().endsWith("Nothing to write: the indicator holds these settings"))
        << run.err.toStdString();

    // The file has two settings but the output has one line: BUZ0 equals what the indicator holds
    // and drops out, ENU3 remains.
    run = Viewer({"--write-settings", path, "--dry-run"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "ENU3\n");
    // The list has not been cleared since Start(), so this covers both dry runs. No setting, no
    // PCD (passcode) and no TDD (store) command may have been sent; the prefix test would catch
    // the query "PCD?" as well.
    for (const QByteArray& c : received)
        EXPECT_FALSE(c.startsWith("ENU3") || c.startsWith("PCD") || c.startsWith("TDD")) << c.constData();

    run = Viewer({"--write-settings", path});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(
        run.err.trimmed().endsWith("The indicator needs a passcode (--passcode DIGITS): nothing written"))
        << run.err.toStdString();
    // Exit code and message alone would not show a write that went through before the failure, so
    // the simulator's own value is checked.
    EXPECT_EQ(Units(), "2");

    // A semicolon ends a command on the line, so this value would put a second command, TDD1,
    // behind the passcode. It is turned down as a bad argument with exit code 2, apart from the 1
    // of a write that failed.
    run = Viewer({"--write-settings", path, "--passcode", "1;TDD1"});
    EXPECT_EQ(run.code, 2) << run.err.toStdString();

    // Cleared so that the ENU3 looked for below can come from this run alone.
    received.clear();
    run = Viewer({"--write-settings", path, "--passcode", "4321"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(Units(), "3");
    EXPECT_TRUE(std::any_of(received.begin(), received.end(),
                            [](const QByteArray& c) { return c.startsWith("ENU3"); }));

    // "-": the passcode comes from standard input, out of the process list.
    const QString other = File("g.qis", "ENU1\n");
    // The units are at 3 by now, so ENU1 is a real change and the passcode read from the input is
    // really needed. The line end after the digits must not count as part of the passcode.
    run = Viewer({"--write-settings", other, "--passcode", "-"}, true, "4321\n");
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(Units(), "1");
}

TEST_F(CliSettings, ARefusedCommandIsNamedInTheFailure)
{
    // Half of all commands answered "?": with the simulator's fixed seed one query of the
    // read is refused four times running, after the connect sequence got through.
    Start({}, 0.5);
    // The outcome hangs on the order of the simulator's random draws. A change to the commands the
    // viewer sends before or during the read can shift which query is refused, or let the connect
    // sequence fail first.
    const CliRun run = Viewer({"--read-settings", dir + "/refused.qis"});
    EXPECT_EQ(run.code, 1);
    // Progress lines come before the failure on the same stream, so the last line is the one to
    // judge.
    const QString last = run.err.trimmed().split('\n').last();
    // The comparison stops before the name of the refused command, which depends on the draws.
    EXPECT_TRUE(
        last.startsWith("Reading the settings failed: Instrument Not Responding: the indicator refused "))
        << run.err.toStdString();
    // A read that breaks off must not leave a partial file that could later be taken for a full
    // set of settings.
    EXPECT_FALSE(QFile::exists(dir + "/refused.qis"));
}

TEST_F(CliSettings, ReportOfAFileWithoutAnIndicator)
{
    // Two settings are enough for a full report: whatever the file does not give comes from the
    // defaults of a new record. That is why more than 50 lines appear, and why the Max2 and e2
    // values below are there although no line of the file sets them.
    const QString path = File("report.qis", "WMD3,0\r\nPST1,\"ACME\"\r\n");
    CliRun run = Viewer({"--report", path}, false);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains('\r')) << "standard output has LF line ends";
    const QStringList lines = run.out.split('\n');
    ASSERT_GT(lines.size(), 50);
    // The file has no serial number and no version, so their places in the title stay empty.
    EXPECT_EQ(lines[0], "KX7300 SN: Version  ID: ");
    EXPECT_EQ(lines[4], "  Weighing Mode: Dual Interval");
    EXPECT_EQ(lines[7], "  Max2 = 6000, e2 = 2");
    EXPECT_TRUE(lines.contains("     Header: ACME"));

    const QString pdf = dir + "/report.pdf";
    run = Viewer({"--report", path, "--pdf", pdf}, false);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these four characters, so this shows that a PDF was written and not
    // the text report under another name.
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    // With "-" the document itself is the standard output, so no "Report written" line may stand
    // in front of the signature.
    run = Viewer({"--report", path, "--pdf", "-"}, false);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("%PDF"));
    EXPECT_EQ(Viewer({"--report", dir + "/missing.qis"}, false).code, 1);
}

using Kind = kxsim::CommandFault::Kind;

// The command line names what failed in its last line and leaves no file behind.
struct CliFault {
    // Becomes the last part of the gtest name, so it must be unique in the table and have only
    // letters, digits and underscores.
    const char* name;
    // Faults the simulator plays during the run: the kind and the command it applies to come first
    // in each entry.
    QList<kxsim::CommandFault> faults;
    bool write; // --write-settings of ENU3 and BUZ1; else --read-settings
    // Compared with the whole last line of standard error, not just its beginning.
    const char* lastLine;
};

// gtest finds this through the namespace of CliFault and uses it in failure messages; otherwise it
// would print the bytes of the struct.
void PrintTo(const CliFault& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the table row to the fixture, so a parameterised test has GetParam() together with
// Start(), Viewer() and File().
class CliFaults : public CliSettings, public ::testing::WithParamInterface<CliFault>
{
};

TEST_P(CliFaults, TheFailureIsNamedAndExitIsOne)
{
    const CliFault& c = GetParam();
    // No passcode here: a locked indicator would stop the write before it reached the command with
    // the fault.
    Start({}, 0, c.faults);
    // The path plays two parts. For a write it is the input and exists beforehand; for a read it
    // is the target and does not exist yet.
    const QString path = c.write ? File("w.qis", "ENU3\r\nBUZ1\r\n") : dir + "/r.qis";
    const CliRun run = Viewer({c.write ? "--write-settings" : "--read-settings", path});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_EQ(run.err.trimmed().split('\n').last(), QString::fromLatin1(c.lastLine)) << run.err.toStdString();
    // One comparison for both parts: the input of a write must still be there, and a failed read
    // must not have created its target.
    EXPECT_EQ(QFile::exists(path), c.write);
}

// A write sends ENU3, then BUZ1, then TDD1 to store, so the faulty command decides how far it
// gets. With BUZ1 refused, ENU3 has been accepted already, and the message must say that it was
// stored. With TDD1 ignored, both settings were accepted but none is known to be stored. The read
// rows show that a garbled reply is named by page and setting, while a lost line is reported as
// such.
const CliFault kCliFaults[] = {
    {"ReadGarbled",
     {{Kind::Garble, "ICR?", 0}},
     false,
     "Reading the settings failed: Build: Sync Filter could not be read: ICR? answered with a reply that "
     "cannot be read"},
    {"ReadLost",
     {{Kind::Close, "PFT?", 0}},
     false,
     "Reading the settings failed: Connection to the indicator lost"},
    {"StoreUnanswered",
     {{Kind::Ignore, "TDD1", 0}},
     true,
     "Writing the settings failed: settings sent but not stored: TDD1 not answered"},
    {"SettingRefused",
     {{Kind::Refuse, "BUZ1", 0}},
     true,
     "Writing the settings failed: Special: Buzzer Enable was refused; the setting sent before it was "
     "stored"},
    {"WriteLost",
     {{Kind::Close, "BUZ1", 0}},
     true,
     "Writing the settings failed: Connection to the indicator lost"},
};

// Names the tests after the rows, as in Table/CliFaults.TheFailureIsNamedAndExitIsOne/ReadLost,
// instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Table, CliFaults, ::testing::ValuesIn(kCliFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliSettings, WindowAndCommandLineReadTheSameFile)
{
    Start();
    // Set directly in the simulator, past the viewer, so the line found in the output must have
    // been read from the indicator.
    ASSERT_TRUE(sim->indicator().settings().write("LIV", "2,1,1,1,0,0,0,1,0,4"));
    const CliRun run = Viewer({"--read-settings", "-"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("\r\nLIV2,1,1,1,0,0,0,1,0,4\r\n")) << run.out.toStdString();
    // The same 52 lines as in a saved file: nothing but the file itself may go to standard output,
    // and its CRLF line ends must survive.
    EXPECT_EQ(run.out.count("\r\n"), 52);
    EXPECT_TRUE(run.err.trimmed().endsWith("saved to standard output")) << run.err.toStdString();

    // The file back from standard input: the indicator holds it all, nothing is written.
    const CliRun back = Viewer({"--write-settings", "-"}, true, run.out.toLatin1());
    EXPECT_EQ(back.code, 0) << back.err.toStdString();
    EXPECT_EQ(back.out, "Nothing to write: the indicator holds these settings\n");
    // The settings and the passcode cannot both come from standard input. This is a bad
    // combination of arguments, so the code is 2.
    EXPECT_EQ(Viewer({"--write-settings", "-", "--passcode", "-"}, true, "1\n").code, 2);

    // The second number of LIV selects the alarm source that the report spells out as "Flash
    // Display".
    const CliRun report = Viewer({"--report", "-"}, false, "LIV1,2,1,1,0,0,0,1,0,4\r\n");
    EXPECT_EQ(report.code, 0) << report.err.toStdString();
    EXPECT_TRUE(report.out.contains("Alarm: Flash Display")) << report.out.toStdString();
}

// A settings file is a few kilobytes: one over 1 MB is refused before it is read, from a file
// or from standard input.
TEST_F(CliSettings, ASettingsFileOverOneMegabyteIsRefused)
{
    QByteArray big;
    // Adds 6 bytes a turn and stops just past the limit of 1048576: 174763 lines make 1048578
    // bytes. Every line is a valid setting, so nothing but the size can be the reason for the
    // refusal.
    while (big.size() <= 1024 * 1024)
        big += "ENU3\r\n";
    const QString path = File("big.qis", big);
    // The message for a file names its path and exact size. The one for standard input gives no
    // size.
    const struct {
        QStringList args;
        QByteArray input;
        QString message;
    } cases[] = {
        {{"--report", path},
         {},
         QStringLiteral(
             "File \"%1\" is too large for a settings file (%2 bytes; a settings file is at most 1 MB)")
             .arg(path)
             .arg(big.size())},
        {{"--report", "-"},
         big,
         "Standard input is too large for a settings file (a settings file is at most 1 MB)"},
    };
    for (const auto& c : cases) {
        const CliRun run = Viewer(c.args, false, c.input);
        EXPECT_EQ(run.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.trimmed().endsWith(c.message)) << run.err.toStdString();
    }
}

TEST_F(CliSettings, AFileWithoutASettingIsRefused)
{
    const QString path = File("notes.qis", "shopping list\r\nmilk\r\n");
    // The write runs without --connect and still fails over the file, so the file is judged before
    // an indicator is asked for.
    for (const QStringList& arguments :
         {QStringList{"--report", path}, QStringList{"--write-settings", path}}) {
        const CliRun run = Viewer(arguments, false);
        EXPECT_EQ(run.code, 1) << run.err.toStdString();
        EXPECT_EQ(run.err.trimmed().split('\n').last(), path + ": not a settings file: no line is a setting");
        EXPECT_EQ(run.out, "");
    }
}

// Every write that changes something first keeps what the indicator held in the unit's
// history beside the configuration, and prints what it changed; --history lists the backups.
TEST_F(CliSettings, AWriteKeepsWhatTheIndicatorHeldAndSaysWhatItChanged)
{
    Start();
    const CliRun run = Viewer({"--write-settings", File("lb.qis", "ENU3\nBUZ1\n")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "2 settings written\nUnits: kg -> lb\nBuzzer Enable: Off -> On\n");
    EXPECT_EQ(Units(), "3");
    // The folder is named after the serial number the simulator reports. QDir::Files leaves out
    // "." and "..", so the count is that of the backups.
    const QStringList kept = QDir(dir + "/history/1234567").entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // The name of the backup is not known beforehand, so it is taken from the folder and then
    // looked for in the progress text.
    EXPECT_TRUE(run.err.contains("Settings of 1234567 kept in " + dir + "/history/1234567/" + kept[0]));
    QFile backup(dir + "/history/1234567/" + kept[0]);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    const QByteArray held = backup.readAll();
    // The backup must hold the old values, ENU2 and BUZ0, which proves it was taken before the
    // write. The CRLF on both sides makes each match a whole line.
    EXPECT_TRUE(held.contains("\r\nENU2\r\n") && held.contains("\r\nBUZ0\r\n")) << held.constData();

    // Nothing to write: nothing kept either.
    EXPECT_EQ(Viewer({"--write-settings", File("same.qis", "ENU3\n")}).code, 0);
    EXPECT_EQ(QDir(dir + "/history/1234567").entryList(QDir::Files).size(), 1);

    // Listing needs no indicator; it works from the history folder alone.
    CliRun listed = Viewer({"--history"}, false);
    EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
    // The columns are separated by tabs, with the serial number first and the unit's folder last.
    EXPECT_TRUE(listed.out.startsWith("1234567\t1\t20")) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.endsWith("\t" + dir + "/history/1234567\n")) << listed.out.toStdString();
    listed = Viewer({"--history", "1234567", "--json"}, false);
    EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
    // Parsed as a single JSON object, which fits because this unit has exactly one backup.
    const QJsonObject line = QJsonDocument::fromJson(listed.out.toUtf8()).object();
    EXPECT_EQ(line.value("path").toString(), backup.fileName());
    EXPECT_EQ(line.value("kind").toString(), "settings");
    EXPECT_EQ(line.value("serial").toString(), "1234567");
    EXPECT_EQ(Viewer({"--history", "7654321"}, false).code, 1);
}

// A write whose backup cannot be made writes nothing and says why; --no-backup writes
// without one.
TEST_F(CliSettings, AWriteWithoutItsBackupWritesNothing)
{
    using Kind = kxsim::CommandFault::Kind;
    // The two ENU? faults make the read for the backup fail; blockFolder lets the read succeed and
    // stops the saving. The field failure is how the last line of standard error must begin.
    const struct {
        const char* name;
        QList<kxsim::CommandFault> faults;
        bool blockFolder;
        QString failure;
    } cases[] = {
        {"read refused", {{Kind::Refuse, "ENU?", 0}}, false, "the indicator refused ENU?"},
        {"read unanswered", {{Kind::Ignore, "ENU?", 0}}, false, "Instrument Not Responding"},
        {"folder not writable",
         {},
         true,
         "Writing the settings failed: No backup of the indicator's settings could be made (the folder "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so neither a history nor the blocking file of one case
        // reaches the next.
        dir = kxtest::tempDir();
        File("none.ini", "[Connection]\r\nTcpTimeout=5\r\n");
        // A plain file under the name "history" keeps the folder from being created. Unlike a
        // permission bit, this also holds when the tests run as root.
        if (c.blockFolder)
            File("history", "a file where the folder would be");
        // The new simulator is back at ENU2, which the check of Units() below relies on. The
        // command list belongs to the fixture and outlives the simulator, so it is cleared
        // separately.
        Start({}, 0, c.faults);
        received.clear();
        const QString lb = File("lb.qis", "ENU3\n");
        CliRun run = Viewer({"--write-settings", lb});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.trimmed().split('\n').last().startsWith(c.failure)) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Units(), "2");
        // The query ENU? passes this check; a setting or a store command would not.
        for (const QByteArray& command : received)
            EXPECT_FALSE(command.startsWith("ENU3") || command.startsWith("TDD")) << command.constData();
        if (c.blockFolder) {
            // The folder is still blocked, so this write can succeed only by leaving the backup
            // out.
            run = Viewer({"--write-settings", lb, "--no-backup"});
            EXPECT_EQ(run.code, 0) << run.err.toStdString();
            EXPECT_EQ(Units(), "3");
        }
    }
}

// --diff answers as diff(1) does: 0 when nothing differs, 1 when something does, 2 on trouble;
// between two files without an indicator, or between the indicator and a file.
TEST_F(CliSettings, DiffExitCodes)
{
    Start();
    // IDN stands in kg.qis alone, yet the expected output of the comparison has no line for it.
    const QString kg = File("kg.qis", "ENU2\nIDN\"KX7300\"\n"), lb = File("lb.qis", "ENU3\n");
    const QString target = QStringLiteral("tcp:127.0.0.1:%1").arg(sim->tcpPort());
    // The first file, or the indicator when one is connected, is the "from" side. A third file, a
    // file that is not there and an indicator that cannot be reached must give 2, not 1, so that a
    // script does not take trouble for a difference.
    const struct {
        QStringList arguments;
        int code;
        QString out;
    } cases[] = {
        {{"--diff", kg, kg}, 0, ""},
        {{"--diff", kg, lb}, 1, "Units: kg -> lb\n"},
        {{"--diff", kg, lb, "--json"},
         1,
         "{\"from\":\"kg\",\"page\":\"Build\",\"setting\":\"Units\",\"to\":\"lb\"}\n"},
        {{"--diff", kg, dir + "/missing.qis"}, 2, ""},
        {{"--diff", kg, lb, lb}, 2, ""},
        {{"--connect", target, "--diff", kg}, 0, ""},
        {{"--connect", target, "--diff", lb}, 1, "Units: kg -> lb\n"},
        {{"--connect", "tcp:127.0.0.1:1", "--diff", lb}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The rows carry their own --connect where they need one, so Viewer() must not add
        // another.
        const CliRun run = Viewer(c.arguments, false);
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), c.out.toStdString());
    }
}

} // namespace
