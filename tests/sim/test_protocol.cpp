// The simulator's command set over a real TCP connection: the viewer's whole vocabulary,
// range checks, address prefixes, framing, passcode and stored settings.
#include "SimClient.h"
#include "TestUtil.h"
#include <QDir>
#include <gtest/gtest.h>

using simtest::SimClient;

namespace
{

class Protocol : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim = simtest::startSimulator(simtest::testOptions());
        client = SimClient::tcp(sim->tcpPort());
    }
    std::unique_ptr<kxsim::Simulator> sim;
    std::unique_ptr<SimClient> client;
};

struct Query {
    QByteArray query;
    QByteArray prefix;
};

// The viewer's settings queries with the prefix that makes each reply read like a command.
QList<Query> allQueries()
{
    QList<Query> q = {{"IDN?", "IDN"}, {"ADR?", "ADR"}, {"IAD?1", "IAD"}, {"IAD?2", "IAD"},
                      {"WMD?", "WMD"}, {"ENU?", "ENU"}, {"ICR?", "ICR"}};
    // These replies carry the value without its number, so the prefix supplies it: LBT?2 answering
    // 0 becomes LBT2,0. Replies to IAD, BDX and LIV begin with the number themselves, and there
    // the bare name is enough.
    for (int n = 0; n <= 4; ++n)
        q.append(Query{"LBT?" + QByteArray::number(n), "LBT" + QByteArray::number(n) + ','});
    q += {{"MTD?", "MTD"}, {"ZST?", "ZST"}, {"CWT?", "CWT"}, {"LDW?1", "LDW"}, {"LWT?1", "LWT"},
          {"WFP?", "WFP"}, {"ASF?", "ASF"}, {"ETH?", "ETH"}, {"BUZ?", "BUZ"}};
    for (int n = 1; n <= 6; ++n)
        q.append(Query{"BDX?" + QByteArray::number(n), "BDX"});
    q.append(Query{"PFT?", "PFT"});
    for (int n = 1; n <= 6; ++n)
        q.append(Query{"PST?" + QByteArray::number(n), "PST" + QByteArray::number(n) + ','});
    q += {{"PRS?", "PRS"}, {"AFT?", "AFT"}};
    for (int n = 0; n <= 8; ++n)
        q.append(Query{"RBT?" + QByteArray::number(n), "RBT" + QByteArray::number(n) + ','});
    for (int n = 1; n <= 5; ++n)
        q.append(Query{"LIC?" + QByteArray::number(n), "LIC" + QByteArray::number(n) + ','});
    for (int n = 1; n <= 8; ++n)
        q.append(Query{"LIV?" + QByteArray::number(n), "LIV"});
    return q;
}

// The 51 writes of a new settings record of the viewer, in its order.
QList<QByteArray> viewerDefaultWrites()
{
    QList<QByteArray> w = {
        "IDN\"\"", "ADR0",  "IAD1,4000,0,1,0,0", "IAD2,6000,0,2,0,0", "CWT3000", "WMD1,0", "ENU2",
        "ICR50",   "ASF0,0"};
    for (int n = 0; n <= 4; ++n)
        w.append("LBT" + QByteArray::number(n) + ",1");
    w += {"MTD1", "PFT\"\"", "AFT\"\""};
    for (int n = 1; n <= 6; ++n)
        w.append("PST" + QByteArray::number(n) + ",\"\"");
    // The empty first field of PRS is part of its form; PRS1 with the same fields after it is
    // refused.
    w += {"PRS,1,1,0,0,1", "AFT\"\"", "ZST0,0,4,0"};
    for (int n = 0; n <= 8; ++n)
        w.append("RBT" + QByteArray::number(n) + ",0");
    w += {"BUZ0",
          "ETH1,\"0.0.0.0\",\"255.255.255.255\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0.0.0\",\"\""};
    for (int n = 1; n <= 4; ++n)
        w.append("BDX" + QByteArray::number(n) + ",0,1,0,7,1,0,0,0");
    // Numbers 5 and 6 leave eight fields blank and give just the last one, while 1 to 4 fill the
    // eight and have no ninth.
    w += {"BDX5,,,,,,,,,2222", "BDX6,,,,,,,,,2223"};
    for (int n = 1; n <= 8; ++n)
        w.append("LIV" + QByteArray::number(n) + ",0,1,1,0,0,0,1,0,0");
    return w;
}

TEST_F(Protocol, IdentityAndPortOfTheChannel)
{
    EXPECT_EQ(client->ask("IDN?"), "\"KX7300\",\"1234567\",\"R60u\"");
    // The reply names the port the question came in on: 5 over TCP, where the pty gives 1.
    EXPECT_EQ(client->ask("WFP?"), "5");
    EXPECT_EQ(client->ask("ETH?"), "1,\"0.0.0.0\",\"255.255.255.0\",\"0.0.0.0\",\"0.0.0.0\",\"0.0.0.0\",\"00:"
                                   "1B:7A:00:12:34\",\"kx7300\"");
}

TEST_F(Protocol, AnswersEveryQueryAndEveryReplyWritesBackAsItsCommand)
{
    const QList<Query> queries = allQueries();
    ASSERT_EQ(queries.size(), 58);
    for (const Query& q : queries) {
        const QByteArray reply = client->ask(q.query);
        ASSERT_NE(reply, "?") << q.query.constData();
        ASSERT_NE(reply, "<none>") << q.query.constData();
        if (q.prefix == "LDW" || q.prefix == "LWT" || q.prefix == "WFP" || q.prefix.startsWith("LIC"))
            continue; // read-only here: written by the calibration commands, or never
        QByteArray command = q.prefix + reply;
        // Cutting at the first comma relies on a name that contains none, as is the case with
        // KX7300.
        if (q.prefix == "IDN")
            command = "IDN" + reply.left(reply.indexOf(',')); // the reply carries serial and version too
        EXPECT_EQ(client->ask(command), "0") << command.constData();
    }
}

TEST_F(Protocol, AcceptsTheViewersDefaultWritesAndReportsThemBack)
{
    const QList<QByteArray> writes = viewerDefaultWrites();
    // The groups add up in order as 9 + 5 + 3 + 6 + 3 + 9 + 2 + 4 + 2 + 8 = 51.
    ASSERT_EQ(writes.size(), 51);
    for (const QByteArray& w : writes)
        EXPECT_EQ(client->ask(w), "0") << w.constData();
    EXPECT_EQ(client->ask("IAD?2"), "2,6000,0,2,0,0");
    EXPECT_EQ(client->ask("BDX?1"), "1,0,1,0,7,1,0,0,0");
    EXPECT_EQ(client->ask("PST?3"), "\"\"");
    // The MAC address is the instrument's own, whatever a write carries.
    EXPECT_TRUE(client->ask("ETH?").contains("\"00:1B:7A:00:12:34\""));
}

TEST_F(Protocol, WritesAndQueriesOfEachShape)
{
    // Each case is a write, the query that reads it back and the expected reply. All run on one
    // simulator in this order. The two IAD writes carry the same 2, 1 and 500, so the second one
    // leaves the reply for range 1 as it was.
    const QList<QPair<QByteArray, QPair<QByteArray, QByteArray>>> cases = {
        {"ADR7", {"ADR?", "7"}},
        {"WMD3,1", {"WMD?", "3,1"}},
        {"LBT2,0", {"LBT?2", "0"}},
        {"IAD1,10000,2,3,1,500", {"IAD?1", "1,10000,2,3,1,500"}},
        {"IAD2,20000,2,4,1,500", {"IAD?2", "2,20000,2,4,1,500"}},
        {"IDN\"Silo 4\"", {"IDN?", "\"Silo 4\",\"1234567\",\"R60u\""}},
        {"PST2,\"ABC,DEF\"", {"PST?2", "\"ABC,DEF\""}},
        {"PRS,8,6,20,10,4", {"PRS?", ",8,6,20,10,4"}},
        {"BDX6,,,,,,,,,4001", {"BDX?6", "6,,,,,,,,,4001"}},
        {"LIV8,50,2,2,-99999,10,20,2,1,3", {"LIV?8", "8,50,2,2,-99999,10,20,2,1,3"}},
    };
    for (const auto& [write, check] : cases) {
        EXPECT_EQ(client->ask(write), "0") << write.constData();
        EXPECT_EQ(client->ask(check.first), check.second) << check.first.constData();
    }
    // The decimal point, high resolution and tare limit are shared by both ranges.
    EXPECT_EQ(client->ask("IAD?1"), "1,10000,2,3,1,500");
}

TEST_F(Protocol, RefusesWhatItDoesNotKnowOrAccept)
{
    // The cases cover values past a limit such as ADR32, missing or extra fields, text without a
    // closing quote, indexes that do not exist, queries that lack an index or do not take one, and
    // unknown command names.
    const QList<QByteArray> refused = {
        "ADR32",
        "ADR-1",
        "ADR",
        "ADR5,1",
        "ADRx",
        "WMD5,0",
        "WMD1",
        "ENU5",
        "ICR9",
        "ICR101",
        "LBT5,1",
        "LBT0,3",
        "MTD13",
        "ZST0,0,0,0",
        "CWT1000000",
        "IAD3,1,0,1,0,0",
        "IAD1,1000000,0,1,0,0",
        "IDN\"ABCDEFGHIJK\"",
        "IDN\"open",
        "PST1,\"0123456789012345678901234567890\"",
        "PST7,\"\"",
        "PRS1,1,1,0,0,1",
        "BDX1,0,11,0,8,1,0,1,1",
        "BDX5,1,,,,,,,,2222",
        "BDX7,1",
        "LIV1,0,1,1,0,0,0,1,0,5",
        "LIV9,0,1,1,0,0,0,1,0,0",
        "WFP1",
        "XYZ?",
        "FOO5",
        "LBT?",
        "LBT?5",
        "ADR?1",
        "FPL5",
        "LDW40000",
        "COF13",
    };
    for (const QByteArray& c : refused)
        EXPECT_EQ(client->ask(c), "?") << c.constData();
    EXPECT_EQ(client->ask("ADR?"), "1") << "a refused write changes nothing";
}

TEST_F(Protocol, AddressPrefixAndFraming)
{
    // The prefix picks the unit: 99 is answered, 01 matches this unit's address 1, and 02 is meant
    // for another unit and gets silence.
    EXPECT_EQ(client->ask("S99;ENU?"), "2");
    EXPECT_EQ(client->ask("S01;ENU?"), "2");
    EXPECT_EQ(client->ask("S02;ENU?", 300), "<none>");
    // Sent with a write, since its effect is the proof that an unanswered command was carried out.
    EXPECT_EQ(client->ask("S98;ENU3", 300), "<none>");
    EXPECT_EQ(client->ask("ENU?"), "3") << "S98 reaches every unit, unanswered";

    const int before = client->raw().size();
    // STX and ETX frame the command without a semicolon, and the reply comes back framed the same
    // way. next() strips the frame, so the raw bytes are compared as well.
    client->send("\x02IDN?\x03");
    EXPECT_EQ(client->next(), "\"KX7300\",\"1234567\",\"R60u\"");
    EXPECT_EQ(client->raw().mid(before), "\x02\"KX7300\",\"1234567\",\"R60u\"\x03");
    // A command ended by a semicolon is answered with a CR LF ending again; the framing of the
    // previous command does not stick.
    client->send("ADR?;\r\n");
    EXPECT_EQ(client->next(), "1");
    EXPECT_EQ(client->raw().right(3), "1\r\n");
}

TEST(ProtocolPasscode, LocksTheBuildGroupOnly)
{
    kxsim::SimOptions o = simtest::testOptions();
    o.passcode = "1234";
    auto sim = simtest::startSimulator(o);
    auto c = SimClient::tcp(sim->tcpPort());
    // PCD? gives 1 while locked and 0 while open. A wrong code is refused and leaves the lock; the
    // right one opens it, and PCD without a code locks again. ENU and ZST belong to the locked
    // group, ADR does not.
    EXPECT_EQ(c->ask("PCD?"), "1");
    EXPECT_EQ(c->ask("ENU3"), "?");
    EXPECT_EQ(c->ask("ADR3"), "0") << "not in the build group";
    EXPECT_EQ(c->ask("PCD999"), "?");
    EXPECT_EQ(c->ask("PCD1234"), "0");
    EXPECT_EQ(c->ask("PCD?"), "0");
    EXPECT_EQ(c->ask("ENU3"), "0");
    EXPECT_EQ(c->ask("PCD"), "0");
    EXPECT_EQ(c->ask("PCD?"), "1");
    EXPECT_EQ(c->ask("ZST0,0,4,0"), "?");
}

TEST(ProtocolPasscode, WithoutPasscodeNothingIsLocked)
{
    auto sim = simtest::startSimulator(simtest::testOptions());
    auto c = SimClient::tcp(sim->tcpPort());
    EXPECT_EQ(c->ask("PCD?"), "0");
    // Without a passcode this is accepted but locks nothing, as the write after it shows.
    EXPECT_EQ(c->ask("PCD"), "0");
    EXPECT_EQ(c->ask("ENU3"), "0");
}

TEST(ProtocolState, StoredSettingsAndCalibrationComeBackAtStart)
{
    kxsim::SimOptions o = simtest::testOptions();
    o.stateFile = QDir(kxtest::tempDir()).filePath("kx7300.state");
    {
        // The scope ends the first simulator before the second one starts, so what the second
        // knows can come just from the state file.
        auto sim = simtest::startSimulator(o);
        auto c = SimClient::tcp(sim->tcpPort());
        EXPECT_EQ(c->ask("ENU3"), "0");
        // The comma inside the quotes checks that stored text is not split when it is read back.
        EXPECT_EQ(c->ask("PST1,\"Line, one\""), "0");
        EXPECT_EQ(c->ask("LDW1234"), "0");
        // TDD1 is the store command: the writes before it come back at the next start, ENU4 after
        // it does not.
        EXPECT_EQ(c->ask("TDD1"), "0");
        EXPECT_EQ(c->ask("ENU4"), "0") << "changed after storing: lost at restart";
    }
    auto sim = simtest::startSimulator(o);
    auto c = SimClient::tcp(sim->tcpPort());
    EXPECT_EQ(c->ask("ENU?"), "3");
    EXPECT_EQ(c->ask("PST?1"), "\"Line, one\"");
    EXPECT_EQ(c->ask("LDW?1"), "1234");
}

} // namespace
