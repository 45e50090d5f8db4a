// A run across many indicators, the parts that need none: the targets a file or a discovery
// names, the command lines such a run refuses, the output names filled with a unit's own
// values, and the summary.
#include "CliTargetList.h"
#include "CliTargets.h"
#include "CliVerbs.h"
#include "CommandLine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace
{

TEST(CliTargetList, TargetsFilesAndWhatDiscoverPrints)
{
    const QByteArray file = "# site 3\r\n"
                            "\n"
                            "tcp:10.0.0.7:2222   # scale 1\n"
                            "  serial:/dev/ttyUSB0:9600\n"
                            "tcp:10.0.0.7:2222\n" // once only
                            "IP Address\tDevice Class\tDevice\tSerial Number\tSoftware Version\tCustom "
                            "Identifier\tMAC Address\tTCP Port\tHostname\n"
                            "10.0.0.8\tKX7300\tKX7300\t1234567\tR60u\tLINE2\t00:1B\t2223\tkx7300\n"
                            "{\"ip\":\"fd00::9\",\"tcpport\":\"2222\",\"serialnumber\":\"7\"}\n";
    EXPECT_EQ(CliTargetList::Parse(file, "site3.txt"),
              (QStringList{"tcp:10.0.0.7:2222", "serial:/dev/ttyUSB0:9600", "tcp:10.0.0.8:2223",
                           "tcp:[fd00::9]:2222"}));
    EXPECT_TRUE(CliTargetList::Parse("# nothing yet\n", "empty.txt").isEmpty());

    const struct {
        QByteArray text;
        QString message;
    } refused[] = {
        {"tcp:10.0.0.7:2222\n10.0.0.8:2222\n", "site3.txt:2: expected a target"},
        {"tcp:10.0.0.7\n", "site3.txt:1: expected a target"},
        {"\n\n{\"ip\":\"10.0.0.8\"}\n", "site3.txt:3: expected a target"},
        {"10.0.0.8\tKX7300\t2222\n", "site3.txt:1: expected a target"},
    };
    for (const auto& c : refused) {
        try {
            CliTargetList::Parse(c.text, "site3.txt");
            ADD_FAILURE() << c.text.constData();
        } catch (const TCliUsageError& e) {
            // Compares only the start, which holds the file, the line and the reason; the rest of
            // the message is free to change.
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
    }
}

TEST(CliTargetList, NamesTakeTheUnitsValuesMadeSafe)
{
    CliTargetList::TNames names;
    names.serial = "1234567";
    names.name = "Silo 4/West";
    names.target = "tcp:10.0.0.7:2222";
    // Characters that do not suit a file name become underscores, while dots and digits stay:
    // "Silo 4/West" gives Silo_4_West and the colons in the target go the same way. The slash
    // after "backups" belongs to the template, not to a value, and remains a folder separator.
    EXPECT_EQ(CliTargetList::Fill("backups/{serial}-{name}-{target}.cal", names),
              "backups/1234567-Silo_4_West-tcp_10.0.0.7_2222.cal");
    // A value not known yet stays for whoever knows it.
    EXPECT_EQ(
        CliTargetList::Fill("{serial}-{date}.qis", CliTargetList::TNames{{}, {}, {}, "20261230-151230"}),
        "{serial}-20261230-151230.qis");
    // An indicator's text never reaches outside the folder.
    for (const char* hostile : {"..", ".", "", "../../etc/passwd", "a\nb"})
        EXPECT_FALSE(CliTargetList::FileNamePart(hostile).contains('/')) << hostile;
    // Names that would be empty or mean a folder are replaced as a whole. "../x" needs only its
    // slash changed, because ".._x" is an ordinary file name.
    EXPECT_EQ(CliTargetList::FileNamePart(".."), "unknown");
    EXPECT_EQ(CliTargetList::FileNamePart(""), "unknown");
    EXPECT_EQ(CliTargetList::FileNamePart("../x"), ".._x");
    // The name has to be read from the indicator before the file name is complete. The target is
    // known before connecting, so a template with {target} alone needs no such query.
    EXPECT_TRUE(CliTargetList::NeedsIdentity("{name}.qis"));
    EXPECT_FALSE(CliTargetList::NeedsIdentity("{target}.qis"));
    EXPECT_TRUE(CliTargetList::HasTemplate("{target}.qis"));
}

TEST(CliTargets, CommandLinesARunAcrossTargetsRefuses)
{
    // Each refused row holds the expected start of the error. The --jobs rows show 16 accepted and
    // 0 refused, and the rows around them show that it needs a run across targets, which --targets
    // or --inventory without --connect gives.
    const struct {
        QStringList arguments;
        QString message; // empty: accepted
    } cases[] = {
        {{"--targets", "t.txt", "--read-settings", "{serial}.qis", "--jobs", "16", "--json"}, ""},
        {{"--inventory", "inv"}, ""},
        {{"--inventory", "inv", "--jobs", "4"}, ""},
        {{"--targets", "t.txt", "--connect", "tcp:h:1", "--query", "IDN?"}, "--targets and --connect"},
        {{"--targets", "t.txt"}, "--targets: no verb"},
        {{"--targets", "t.txt", "--discover"}, "--targets: --discover connects to no indicator"},
        {{"--targets", "t.txt", "--report", "a.qis"}, "--targets: --report connects to no indicator"},
        {{"--connect", "tcp:h:1", "--query", "IDN?", "--jobs", "4"}, "--jobs works only with --targets"},
        {{"--targets", "t.txt", "--query", "IDN?", "--jobs", "0"}, "--jobs: expected a whole number"},
        {{"--write-settings", "a.qis", "--keep-identity", "--verify"}, ""},
        {{"--keep-identity"}, "--keep-identity works only with --write-settings"},
    };
    for (const auto& c : cases) {
        // A new parser for each case, so options from one command line cannot affect the next.
        TCommandLine line;
        QString error;
        // The program name comes first, as in argv, ahead of the options under test.
        const bool ok = line.Parse(QStringList{"vKX7300"} + c.arguments, &error);
        EXPECT_EQ(ok, c.message.isEmpty())
            << c.arguments.join(' ').toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(c.message.isEmpty() || error.startsWith(c.message))
            << c.arguments.join(' ').toStdString() << ": " << error.toStdString();
    }
    TCommandLine line;
    // --inventory runs across targets when it stands alone, but --connect names the one unit to
    // use. The command line stays valid and no further processes are needed. A null error pointer
    // is allowed here.
    ASSERT_TRUE(line.Parse({"vKX7300", "--connect", "tcp:h:1", "--inventory", "inv"}, nullptr));
    EXPECT_FALSE(line.AcrossTargets()); // one unit: this process is its target
}

TEST(CliTargets, SummaryAsTableAndAsJsonLines)
{
    // The values are target, serial, name, software version, exit code, message and captured
    // output. The three exit codes cover the three results: 0 is ok, 1 is failed and -1 is
    // crashed.
    std::vector<CliTargets::TTargetResult> results(3);
    results[0] = {
        "tcp:10.0.0.7:2222", "1234567", "LINE1", "R60u", 0, "Settings of 1234567 saved to a.qis", "x\n"};
    results[1] = {"tcp:10.0.0.8:2222", "", "", "", 1, "Instrument Not Responding", ""};
    results[2] = {"tcp:10.0.0.9:2222", "", "", "", -1, "the process ended abnormally", ""};
    // The table shows a dash for a serial number that was never read, so the columns stay aligned.
    // Name, version and output do not appear in it.
    EXPECT_EQ(CliTargets::Summary(results, false),
              "target\tserial\tresult\tmessage\n"
              "tcp:10.0.0.7:2222\t1234567\tok\tSettings of 1234567 saved to a.qis\n"
              "tcp:10.0.0.8:2222\t-\tfailed\tInstrument Not Responding\n"
              "tcp:10.0.0.9:2222\t-\tcrashed\tthe process ended abnormally\n");
    const QList<QByteArray> lines = CliTargets::Summary(results, true).split('\n');
    ASSERT_EQ(lines.size(), 4); // three and the end of the last
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first.value("target").toString(), "tcp:10.0.0.7:2222");
    EXPECT_EQ(first.value("serial").toString(), "1234567");
    EXPECT_EQ(first.value("name").toString(), "LINE1");
    EXPECT_EQ(first.value("result").toString(), "ok");
    EXPECT_EQ(first.value("exit").toInt(), 0);
    EXPECT_EQ(first.value("output").toString(), "x\n");
    // The JSON form keeps the number itself, so a script can tell a crash from an ordinary failure
    // without reading the message.
    EXPECT_EQ(QJsonDocument::fromJson(lines[2]).object().value("exit").toInt(), -1);
}

} // namespace
