// The viewer's reading of the settings vocabulary against the simulator's, over a real TCP
// connection: the viewer's link and codec on one side, the simulator's own parser on the other.
#include "CommandLink.h"
#include "IOIface.h"
#include "Indicator.h"
#include "ScriptedDialogs.h"
#include "SettingsStore.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "database.h"

#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>

namespace
{

const QByteArray NoReply = "<none>";

class CrossCheck : public ::testing::Test
{
protected:
    void Start(const QByteArray& passcode = {})
    {
        kxsim::SimOptions o;
        o.tcpPort = 0;
        o.udpPort = -1;
        o.loadScript = "0:0";
        o.passcode = passcode;
        sim = std::make_unique<kxsim::Simulator>(o);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();

        auto socket = std::make_unique<TIOIfaceSocket>();
        socket->SetAddress("127.0.0.1");
        socket->SetPort(sim->tcpPort());
        link.InstallTransport(std::move(socket));
        link.ResponseTimeout = 200;
        link.ResetLink();
        link.Transport()->Open();
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, &link, [this] { link.LinkTick([] {}); });
        ticker.start();
        ASSERT_TRUE(kxtest::waitUntil([this] { return link.Connected(); }));
    }

    // The indicator's reply to one command, as the viewer's link collects it.
    QByteArray Ask(const QByteArray& command)
    {
        QByteArray reply = NoReply;
        link.Transact(command, false, [&](const QByteArray& r) {
            reply = r;
            link.EndTransaction(true);
        });
        return reply;
    }

    // Every query of the full set, answered and put behind its prefix.
    QList<QByteArray> ReadAll()
    {
        QList<QByteArray> queries, prefixes, lines;
        TdataM90::GetQueries(true, queries, prefixes);
        for (int i = 0; i < queries.size(); ++i) {
            const QByteArray reply = Ask(queries[i]);
            EXPECT_NE(reply, NoReply) << queries[i].constData();
            EXPECT_NE(reply, "?") << queries[i].constData();
            lines.append(prefixes[i] + reply);
        }
        return lines;
    }

    void WriteAll(const TdataM90& record)
    {
        const QList<QByteArray> commands = record.GetCommands();
        ASSERT_EQ(commands.size(), 51);
        for (const QByteArray& command : commands)
            EXPECT_EQ(Ask(command), "0") << command.constData();
    }

    kxtest::ScriptedDialogs dialogs;
    std::unique_ptr<kxsim::Simulator> sim;
    TCommandLink link;
    QTimer ticker;
};

QSet<QByteArray> AsSet(const QList<QByteArray>& lines)
{
    return QSet<QByteArray>(lines.begin(), lines.end());
}

// The values no settings command carries, as the simulator holds them.
void ExpectUncarriedValuesOfSimulator(const TdataM90& r, kxsim::Simulator& sim)
{
    kxsim::Indicator& ind = sim.indicator();
    EXPECT_EQ(r.UnitSerial, sim.options().serial);
    EXPECT_EQ(r.UnitVersion, sim.options().version);
    EXPECT_EQ(r.DirectZero, ind.calibration().directZero());
    EXPECT_EQ(r.DirectSpan, ind.calibration().directSpan());
    EXPECT_EQ(r.ProtectedPort(), 4) << "network channel 5";
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(QByteArray::number(r.LinPercent[n - 1]) + ',' + QByteArray::number(r.LinWeight[n - 1]),
                  *ind.calibration().linearisation(n))
            << "point " << n;
}

TEST_F(CrossCheck, DefaultRecordIsAcceptedLineByLine)
{
    Start();
    WriteAll(TdataM90());
    EXPECT_EQ(sim->commandCount(), 51);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(CrossCheck, EveryQueryIsAnsweredAndReadsBackTheSimulatorsState)
{
    Start();
    QList<QByteArray> queries, prefixes;
    TdataM90::GetQueries(true, queries, prefixes);
    ASSERT_EQ(queries.size(), 58);

    TdataM90 read;
    read.ApplyLines(ReadAll());

    // The simulator lists its state as commands in its own words; the record read through
    // the viewer's codec must give the same commands.
    EXPECT_EQ(AsSet(read.GetCommands()), AsSet(sim->indicator().settings().commandLines()));
    ExpectUncarriedValuesOfSimulator(read, *sim);
    EXPECT_EQ(read.UnitName, "KX7300");
    EXPECT_EQ(read.NetworkAddress, 1);
    EXPECT_EQ(read.EthMac, sim->options().mac);
}

// A record with every value drawn inside the ranges both sides accept.
TdataM90 RandomRecord(quint32 seed, const QByteArray& mac)
{
    std::mt19937 rng(seed);
    auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto text = [&](int lo, int hi) {
        static const char alphabet[] = "ABCXYZabcxyz0189 ,.-+:/#()*=_%";
        QByteArray t;
        const int length = num(lo, hi);
        for (int i = 0; i < length; ++i)
            t.append(alphabet[num(0, int(sizeof alphabet) - 2)]);
        return t;
    };
    auto ip = [&] {
        return QByteArray::number(num(0, 255)) + '.' + QByteArray::number(num(0, 255)) + '.' +
               QByteArray::number(num(0, 255)) + '.' + QByteArray::number(num(0, 255));
    };

    TdataM90 r;
    r.UnitName = text(0, 10);
    r.NetworkAddress = num(0, 31);
    r.FullScale1 = num(0, 999999);
    r.FullScale2 = num(0, 999999);
    r.DecimalPoint = num(0, 5);
    r.Resolution1 = num(0, 6);
    r.Resolution2 = num(0, 6);
    r.HighResolution = num(0, 1) == 1;
    r.AddTareLimit = num(0, 999999);
    r.CalWeight = num(0, 999999);
    r.WeighMode = num(0, 3);
    r.OperatingMode = num(0, 1);
    r.Units = num(0, 4);
    r.SyncFilter = num(10, 100);
    r.Average = num(0, 14);
    r.AntiJitter = num(0, 2);
    for (qint32& mode : r.KeyModes)
        mode = num(0, 2);
    r.Motion = num(0, 12);
    r.PrintFormat = text(0, 100);
    r.AutoFormat = text(0, 20);
    for (QByteArray& line : r.HeaderLines)
        line = text(0, 30);
    r.PrintMode = num(0, 7);
    r.AutoType = num(0, 5);
    r.PrintColumns = num(0, 20);
    r.PrintRows = num(0, 10);
    r.AutoSource = num(0, 3);
    r.AutoZero = num(0, 1);
    r.ZeroTracking = num(0, 12);
    r.ZeroRange = num(0, 3);
    r.ZeroBand = num(0, 999999);
    for (qint32& function : r.KeyFunctions)
        function = num(0, 21);
    r.Buzzer = quint8(num(0, 1));
    r.EthDhcp = quint8(num(0, 1));
    r.EthAddress = ip();
    r.EthMask = ip();
    r.EthGateway = ip();
    r.EthDns1 = ip();
    r.EthDns2 = ip();
    r.EthMac = mac; // the indicator keeps its own
    r.EthHostname = text(0, 64);
    for (TSerialPortSettings& p : r.SerialPorts)
        p = {num(0, 7), num(0, 9), num(0, 2), num(0, 1), num(0, 1), num(0, 1), num(0, 1), num(0, 1)};
    r.Serial5Port = num(0, 65535);
    r.Serial6Port = num(0, 65535);
    for (int i = 0; i < 8; ++i) {
        r.Setpoints[i] = {num(0, 50), num(0, 1), num(0, 1), num(0, 1), num(0, 1), num(0, 3)};
        r.SetpointValues[i] = {num(0, 999999), num(0, 999999), num(-99999, 999999)};
    }
    return r;
}

TEST_F(CrossCheck, WrittenRecordReadsBackUnchanged)
{
    Start();
    for (quint32 seed : {7u, 1234u, 99991u}) {
        SCOPED_TRACE(seed);
        const TdataM90 written = RandomRecord(seed, sim->options().mac);
        WriteAll(written);
        TdataM90 read;
        read.ApplyLines(ReadAll());
        EXPECT_EQ(read.GetCommands(), written.GetCommands());
        ExpectUncarriedValuesOfSimulator(read, *sim);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(CrossCheck, BuildGroupWaitsForThePasscode)
{
    Start("4321");
    EXPECT_EQ(Ask("PCD?"), "1");
    EXPECT_EQ(Ask("ENU3"), "?") << "locked";
    EXPECT_EQ(Ask("IAD1,5000,1,2,0,0"), "?") << "locked";
    EXPECT_EQ(Ask("BUZ1"), "0") << "not in the build group";
    EXPECT_EQ(Ask("PCD1234"), "?") << "wrong passcode";
    EXPECT_EQ(Ask("ENU3"), "?");

    EXPECT_EQ(Ask("PCD4321"), "0");
    EXPECT_EQ(Ask("PCD?"), "0");
    EXPECT_EQ(Ask("ENU3"), "0");
    EXPECT_EQ(Ask("IAD1,5000,1,2,0,0"), "0");
    EXPECT_EQ(Ask("ENU?"), "3");

    EXPECT_EQ(Ask("PCD"), "0") << "locks again";
    EXPECT_EQ(Ask("ENU4"), "?");
    EXPECT_EQ(Ask("ENU?"), "3");
}

} // namespace
