// The simulator's endpoints and its misbehaviour: the serial pty, the single TCP channel,
// the discovery answer, the fault modes, and the executable itself.
#include "Indicator.h"
#include "SimClient.h"
#include "TestUtil.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>
#include <gtest/gtest.h>

using simtest::SimClient;

namespace
{

// The directory comes from a macro set at build time. The file may be missing there, so the tests
// that run it check first and skip.
QString simExecutable()
{
    return QStringLiteral(KX_BIN_DIR "/kx7300-sim");
}

TEST(Pty, ConversationOverTheSerialLine)
{
    kxsim::SimOptions o = simtest::testOptions();
    o.tcpPort = -1;
    o.ptyPath = QDir(kxtest::tempDir()).filePath("ttyKX");
    auto sim = simtest::startSimulator(o);
    // The pty's own name is given by the system, so clients open the link, whose path the test
    // chose.
    EXPECT_EQ(QFileInfo(o.ptyPath).symLinkTarget(), sim->ptySlaveName());
    kxtest::spin(300); // nobody on the line: nothing to do, nothing lost
    {
        // The scope closes the first client before the next opens the line, so ENU still reading 3
        // shows the setting outlived the client.
        auto c = SimClient::pty(o.ptyPath);
        EXPECT_EQ(c->ask("IDN?"), "\"KX7300\",\"1234567\",\"R60u\"");
        EXPECT_EQ(c->ask("WFP?"), "1") << "the serial line is port 1";
        EXPECT_EQ(c->ask("S99;ENU3"), "0");
    }
    auto again = SimClient::pty(o.ptyPath);
    EXPECT_EQ(again->ask("ENU?"), "3");
    sim->stop();
    EXPECT_FALSE(QFileInfo(o.ptyPath).isSymLink()) << "the symlink goes with the simulator";
}

TEST(Pty, OutputNobodyReadsIsLostNotKeptForTheNextProgram)
{
    kxsim::SimOptions o = simtest::testOptions();
    o.tcpPort = -1;
    // The delay leaves time for the client to close before its reply is due.
    o.delayMs = 200;
    o.ptyPath = QDir(kxtest::tempDir()).filePath("ttyKX");
    auto sim = simtest::startSimulator(o);
    // The temporary client is destroyed at the end of this statement, which closes the descriptor.
    SimClient::pty(o.ptyPath)->send("ADR?;"); // and gone before the reply
    kxtest::spin(2500);
    auto c = SimClient::pty(o.ptyPath);
    // A kept ADR reply would arrive first and read 1; the 2 is the answer to ENU.
    EXPECT_EQ(c->ask("ENU?"), "2");
}

TEST(Tcp, ANewClientReplacesTheOld)
{
    auto sim = simtest::startSimulator(simtest::testOptions());
    auto first = SimClient::tcp(sim->tcpPort());
    EXPECT_EQ(first->ask("ADR?"), "1");
    auto second = SimClient::tcp(sim->tcpPort());
    EXPECT_TRUE(kxtest::waitUntil([&] { return !first->connected(); }));
    EXPECT_EQ(second->ask("ADR?"), "1");
}

TEST(Discovery, AnswersTheRequestWithItsIdentity)
{
    kxsim::SimOptions a = simtest::testOptions();
    // Port 0 takes any free port; the second simulator then binds the number the first one got.
    a.udpPort = 0;
    a.serial = "A-100";
    a.name = "Silo<1>";
    auto simA = simtest::startSimulator(a);
    kxsim::SimOptions b = simtest::testOptions();
    b.udpPort = simA->udpPort();
    b.serial = "B-200";
    auto simB = simtest::startSimulator(b); // address reuse: both on one port

    QUdpSocket udp;
    ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
    // Not a discovery request: it must stay unanswered, which the check for a single datagram
    // below also covers.
    udp.writeDatagram("Hello", QHostAddress::LocalHost, simA->udpPort());
    udp.writeDatagram("BlahBlah", QHostAddress::LocalHost, simA->udpPort());
    ASSERT_TRUE(kxtest::waitUntil([&] { return udp.hasPendingDatagrams(); }));
    kxtest::spin(100);
    const QByteArray xml = udp.receiveDatagram().data();
    EXPECT_FALSE(udp.hasPendingDatagrams()) << "one answer to one request on unicast";
    // Either simulator may get the unicast datagram, so the expected TCP port is taken from the
    // one whose serial is in the answer.
    const kxsim::Simulator& answering = xml.contains("A-100") ? *simA : *simB;
    EXPECT_TRUE(xml.startsWith("<?xml"));
    for (const QByteArray& part :
         {QByteArray("<quorvik><device><class>"), QByteArray("<name>KX7300</name>"),
          QByteArray("<tcpport>") + QByteArray::number(answering.tcpPort()) + "</tcpport>",
          QByteArray("<macaddress>00:1B:7A:00:12:34</macaddress>"), QByteArray("<hostname>kx7300</hostname>"),
          QByteArray("</device></quorvik>")})
        EXPECT_TRUE(xml.contains(part)) << part.constData() << " in " << xml.constData();
    // Only the first simulator has angle brackets in its name, so the escaping can be checked only
    // if it was the one to answer.
    if (&answering == simA.get()) {
        EXPECT_TRUE(xml.contains("<customid>Silo&lt;1&gt;</customid>"));
    }
}

struct Faulty {
    // Members are destroyed in reverse order, so the client closes before its simulator goes.
    std::unique_ptr<kxsim::Simulator> sim;
    std::unique_ptr<SimClient> client;
};

// Takes a plain function pointer, so the lambdas that set the fault cannot capture anything.
Faulty faulty(void (*set)(kxsim::SimOptions&))
{
    kxsim::SimOptions o = simtest::testOptions();
    set(o);
    Faulty f{simtest::startSimulator(o), nullptr};
    f.client = SimClient::tcp(f.sim->tcpPort());
    return f;
}

TEST(Faults, SilentAndRejecting)
{
    auto silent = faulty([](kxsim::SimOptions& o) { o.silent = true; });
    EXPECT_EQ(silent.client->ask("IDN?", 300), "<none>");
    auto rejecting = faulty([](kxsim::SimOptions& o) { o.rejectRate = 1.0; });
    EXPECT_EQ(rejecting.client->ask("ENU3"), "?");
    // With every command refused, the setting cannot be queried over the line and is read from the
    // indicator itself.
    EXPECT_EQ(rejecting.sim->indicator().settings().number("ENU", -1, 0), 2)
        << "a rejected command is not carried out";
}

TEST(Faults, DelayedSplitAndNoisyReplies)
{
    auto delayed = faulty([](kxsim::SimOptions& o) { o.delayMs = 150; });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(delayed.client->ask("ADR?"), "1");
    EXPECT_GE(t.elapsed(), 140);

    auto split = faulty([](kxsim::SimOptions& o) { o.split = true; });
    EXPECT_EQ(split.client->ask("IDN?"), "\"KX7300\",\"1234567\",\"R60u\"");
    // chunks() counts deliveries, not lines, and ask() does not reset it; the count starts with
    // the new client.
    EXPECT_GT(split.client->chunks(), 3) << "the reply arrived in pieces";

    auto noisy = faulty([](kxsim::SimOptions& o) { o.noiseRate = 1.0; });
    EXPECT_NE(noisy.client->ask("ADR?"), "1");
    // The noise forms a line of its own, so ask() returns it and the real reply is the next line
    // in the queue.
    EXPECT_EQ(noisy.client->next(), "1") << "garbage between replies, the reply itself intact";
}

TEST(Faults, DropsTheConnectionAfterNCommands)
{
    auto f = faulty([](kxsim::SimOptions& o) { o.dropAfter = 2; });
    EXPECT_EQ(f.client->ask("ADR?"), "1");
    EXPECT_EQ(f.client->ask("ENU?"), "2") << "the last command is still answered";
    EXPECT_TRUE(kxtest::waitUntil([&] { return !f.client->connected(); }));
    auto again = SimClient::tcp(f.sim->tcpPort());
    EXPECT_EQ(again->ask("ADR?"), "1") << "a new connection is served again";
}

TEST(Faults, AimedAtOneCommand)
{
    using Kind = kxsim::CommandFault::Kind;
    auto f = faulty([](kxsim::SimOptions& o) {
        // The count 2 hits the second ENU alone: the first and third queries answer 2. A fault
        // without a count already applies to the first matching command.
        o.commandFaults = {
            {Kind::Refuse, "ENU", 2}, {Kind::Garble, "ADR"}, {Kind::Ignore, "ICR"}, {Kind::Long, "IDN"}};
    });
    EXPECT_EQ(f.client->ask("ENU?"), "2");
    EXPECT_EQ(f.client->ask("ENU?"), "?") << "only the second ENU is refused";
    EXPECT_EQ(f.client->ask("ENU?"), "2");
    EXPECT_EQ(f.client->ask("ADR?"), "#~garbled~#");
    EXPECT_EQ(f.client->ask("ICR?", 300), "<none>");
    EXPECT_EQ(f.client->ask("IDN?").size(), 70000);

    auto closing = faulty([](kxsim::SimOptions& o) { o.commandFaults = {{Kind::Close, "BCA", 0}}; });
    EXPECT_EQ(closing.client->ask("ADR?"), "1");
    // No reply comes before the connection closes, unlike with dropAfter, where the last command
    // is answered.
    EXPECT_EQ(closing.client->ask("BCA?1", 300), "<none>");
    EXPECT_TRUE(kxtest::waitUntil([&] { return !closing.client->connected(); }));
}

TEST(Executable, HelpListsEveryOption)
{
    if (!QFileInfo::exists(simExecutable()))
        GTEST_SKIP() << "kx7300-sim not built";
    QProcess p;
    p.start(simExecutable(), {"--help"});
    ASSERT_TRUE(p.waitForFinished(5000));
    const QByteArray help = p.readAllStandardOutput();
    for (const char* option : {"--tcp",      "--bind",      "--pty",        "--udp",
                               "--eol",      "--serial",    "--name",       "--passcode",
                               "--state",    "--load",      "--no-cof12",   "--rate",
                               "--cal-busy", "--cal-error", "--silent",     "--reject-rate",
                               "--delay",    "--split",     "--noise-rate", "--drop-after",
                               "--seed",     "--verbose",   "--refuse",     "--garble",
                               "--ignore",   "--close-on",  "--long-reply", "--stop-stream-after"})
        EXPECT_TRUE(help.contains(option)) << option;
    p.start(simExecutable(), {"--tcp", "banana"});
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("--tcp"));
}

TEST(Executable, ServesAFreePortAndCleansUpOnSigterm)
{
    if (!QFileInfo::exists(simExecutable()))
        GTEST_SKIP() << "kx7300-sim not built";
    const QString link = QDir(kxtest::tempDir()).filePath("ttySim");
    QProcess p;
    p.start(simExecutable(), {"--tcp", "0", "--udp", "off", "--pty", link});
    // Stops also when the process ends early, so a failed start is reported by the check on the
    // line and not by a long wait.
    ASSERT_TRUE(kxtest::waitUntil([&] { return p.canReadLine() || p.state() == QProcess::NotRunning; }));
    const QByteArray line = p.readLine().trimmed();
    ASSERT_TRUE(line.startsWith("tcp 127.0.0.1:")) << line.constData();
    // The system picked the port, so it is read from the printed line: the digits after the last
    // colon.
    auto c = SimClient::tcp(quint16(line.mid(line.lastIndexOf(':') + 1).toUInt()));
    EXPECT_EQ(c->ask("IDN?"), "\"KX7300\",\"1234567\",\"R60u\"");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    // terminate() sends SIGTERM. A process killed by the signal would count as crashed, so a
    // normal exit shows that it caught the signal and could remove the link.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

} // namespace
