// The viewer's reading of the settings vocabulary against the simulator's, over a real TCP
// connection: the viewer's link and codec on one side, the simulator's own parser on the other.
#include "CommandLink.h"
#include "CommandTable.h"
#include "IOIface.h"
#include "Indicator.h"
#include "LinkHooks.h"
#include "ScriptedDialogs.h"
#include "SettingsRecord.h"
#include "SettingsStore.h"
#include "Simulator.h"
#include "TestUtil.h"

#include <QMap>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>

namespace
{

// Tells "no reply came" apart from an empty reply and from "?", which is a refusal.
const QByteArray NoReply = "<none>";

// Start() joins the viewer's link to the simulator through a loopback socket, and ticker drives
// the link's waits and timeouts. Ask() returns raw replies, while Command() and the direct
// Transact calls go through the acceptors the viewer itself uses.
class CrossCheck : public ::testing::Test
{
protected:
    // Static, because it serves as the default argument of Start(), where no object is at hand.
    // Tests take a copy and change single fields.
    static kxsim::SimOptions Options()
    {
        kxsim::SimOptions o;
        o.tcpPort = 0;
        o.udpPort = -1;
        o.loadScript = "0:0";
        // Long enough for the first status poll, about 50 ms after the command, to find the
        // calibration still busy, and short enough not to slow the tests down.
        o.calBusyMs = 200;
        return o;
    }

    // Can be called again within a test: simulator and transport are replaced, while the link and
    // its ticker stay. Failure of an ASSERT returns from here but does not end the calling test.
    void Start(const kxsim::SimOptions& o = Options())
    {
        sim = std::make_unique<kxsim::Simulator>(o);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();

        auto socket = std::make_unique<TIOIfaceSocket>();
        // Address and port are set before the socket is handed over, because the link owns it from
        // then on. Open() comes last, when the timeout is set and the link has been reset.
        socket->SetAddress("127.0.0.1");
        socket->SetPort(sim->tcpPort());
        link.InstallTransport(std::move(socket));
        link.SetResponseTimeout(200);
        link.ResetLink();
        link.Transport()->Open();
        // Connected on the first call alone. A second connection would run LinkTick twice per
        // timeout and halve the length of all waits.
        if (!ticker.isActive()) {
            QObject::connect(&ticker, &QTimer::timeout, &link, [this] { link.LinkTick([] {}); });
            ticker.start(10);
        }
        // The connection comes up through the event loop, so no command may be sent before this
        // wait has ended.
        ASSERT_TRUE(kxtest::waitUntil([this] { return link.Connected(); }));
    }

    // The indicator's reply to one command, as the viewer's link collects it.
    QByteArray Ask(const QByteArray& command)
    {
        // Keeps this value when the callback does not run, which is how a timeout shows. The
        // callback takes any reply, "?" included, and ends the transaction itself, so the caller
        // sees the bytes unjudged.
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
        // queries and prefixes run in parallel. A reply does not name its command, so the prefix
        // is put back in front: the reply 3 to ENU? becomes the line ENU3, ready for ApplyLines().
        // A bad reply is reported and the loop goes on, so one run shows all queries that fail.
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

    // The calibration status poll of the Calibration page: done after five 0s since the last
    // 1, or at an error code; the statuses seen, in order.
    QList<qint32> PollStatus(const QByteArray& query)
    {
        QList<qint32> seen;
        // The counter starts at 5, a 1 sets it back to 5 and a 0 takes one off: the replies 1, 1,
        // 0, 0, 0, 0, 0 end the loop with seven entries. A value above 100 is recorded and ends it
        // at once. Other values leave the counter alone, so the limit of 200 entries keeps the
        // loop finite.
        for (int counter = 5; counter > 0 && seen.size() < 200;) {
            link.WaitTicks(5);
            if (!link.Transact(query, false, &TCommandLink::IntegerReply, query.left(3)))
                break;
            seen.append(link.ReplyValue());
            if (link.ReplyValue() == 1)
                counter = 5;
            else if (link.ReplyValue() == 0)
                --counter;
            else if (link.ReplyValue() > 100)
                break;
        }
        return seen;
    }

    // At one tick per 10 ms the default allows about two seconds. Callers pass more for a command
    // that takes longer.
    bool Command(const QByteArray& command, int ticks = 200)
    {
        return link.TransactTimed(command, false, ticks, &TCommandLink::CheckedAckReply);
    }

    void WriteAll(const TdataM90& record)
    {
        // "0" is the indicator's acknowledgement. The count is asserted first, so a command
        // dropped from the record cannot go unnoticed in a shorter loop.
        const QList<QByteArray> commands = record.GetCommands();
        ASSERT_EQ(commands.size(), 51);
        for (const QByteArray& command : commands)
            EXPECT_EQ(Ask(command), "0") << command.constData();
    }

    // Catches the message boxes the viewer's code would show. Tests that expect no trouble check
    // at the end that none appeared.
    kxtest::ScriptedDialogs dialogs;
    std::unique_ptr<kxsim::Simulator> sim;
    TCommandLink link;
    // Declared last and so destroyed first: no tick can reach the link while it is being taken
    // down.
    QTimer ticker;
};

// For comparing two lists of commands whose order may differ. Repeated lines fall together, so a
// set does not show duplicates.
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
    // ProtectedPort() counts from zero, so 4 is the fifth channel.
    EXPECT_EQ(r.ProtectedPort(), 4) << "network channel 5";
    // Points are numbered from 1, the arrays from 0. Both numbers are joined as "percent,weight"
    // to match the text the simulator gives for a point.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(QByteArray::number(r.LinPercent[n - 1]) + ',' + QByteArray::number(r.LinWeight[n - 1]),
                  *ind.calibration().linearisation(n))
            << "point " << n;
}

TEST_F(CrossCheck, DefaultRecordIsAcceptedLineByLine)
{
    Start();
    WriteAll(TdataM90());
    // Equal to the number of commands in the record, so nothing was repeated and connecting sent
    // nothing of its own.
    EXPECT_EQ(sim->commandCount(), 51);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// What the command table says of each reply holds for the indicator the simulator plays:
// every query form is answered in its shape, every command form acknowledged.
TEST_F(CrossCheck, TheCommandTableDescribesTheReplies)
{
    using kx::Cmd;
    using Shape = kx::TReplyShape;
    Start();
    // The queries that select a port, point, line or block.
    const QMap<Cmd, int> selected = {{Cmd::IAD, 1}, {Cmd::LBT, 0}, {Cmd::BDX, 1}, {Cmd::PST, 1},
                                     {Cmd::RBT, 0}, {Cmd::LIC, 1}, {Cmd::LIV, 1}, {Cmd::BCA, 1}};
    for (const kx::TCommandInfo& info : kx::CommandTable) {
        if (info.query == Shape::NotSent)
            continue;
        const QByteArray query =
            selected.contains(info.cmd) ? kx::Query(info.cmd, selected[info.cmd]) : kx::Query(info.cmd);
        const QByteArray reply = Ask(query);
        EXPECT_NE(reply, NoReply) << query.constData();
        EXPECT_NE(reply, "?") << query.constData();
        // Only the flag matters here, not the number. A reply of Integer shape must convert as a
        // whole; for the other shapes it is enough that something came back.
        bool integer = false;
        reply.trimmed().toInt(&integer);
        if (info.query == Shape::Integer)
            EXPECT_TRUE(integer) << query.constData() << " answered " << reply.constData();
        else
            EXPECT_FALSE(reply.isEmpty()) << query.constData();
    }

    // The settings as a new record writes them; the other commands as the workflows send them.
    const QList<QByteArray> settings = TdataM90().GetCommands();
    // The block for BCA is read from the simulator while this map is being built, so the command
    // hands back data the indicator gave itself.
    const QMap<Cmd, QByteArray> commands = {{Cmd::FPL, kx::Command(Cmd::FPL, 1)},
                                            {Cmd::STP, kx::Command(Cmd::STP)},
                                            {Cmd::COF, kx::Command(Cmd::COF, 12)},
                                            {Cmd::TDD, kx::Command(Cmd::TDD, 1)},
                                            {Cmd::PCD, kx::Command(Cmd::PCD)},
                                            {Cmd::LDW, kx::Command(Cmd::LDW)},
                                            {Cmd::LWT, kx::Command(Cmd::LWT)},
                                            {Cmd::LIC, kx::Command(Cmd::LIC, 1)},
                                            {Cmd::BCA, kx::Command(Cmd::BCA, Ask(kx::Query(Cmd::BCA, 1)))}};
    for (const kx::TCommandInfo& info : kx::CommandTable) {
        if (info.command == Shape::NotSent)
            continue;
        ASSERT_EQ(info.command, Shape::Ack) << info.mnemonic;
        // Without an entry in the map this is empty, and the first line of the settings with the
        // same mnemonic takes its place. For a command with several lines, such as one per port,
        // the first stands for all.
        QByteArray command = commands.value(info.cmd);
        for (const QByteArray& line : settings)
            if (command.isEmpty() && kx::CommandOf(line) == info.cmd)
                command = line;
        // A command in the table that has no example here is a failure and not a skip, so a new
        // table entry needs a line in the map or in the record.
        if (command.isEmpty()) {
            ADD_FAILURE() << "no command sent for " << info.mnemonic;
            continue;
        }
        EXPECT_EQ(Ask(command), "0") << command.constData();
        if (info.cmd == Cmd::LDW || info.cmd == Cmd::LWT)
            PollStatus(kx::Query(info.cmd)); // the calibration ends before the next command
    }
}

TEST_F(CrossCheck, EveryQueryIsAnsweredAndReadsBackTheSimulatorsState)
{
    Start();
    QList<QByteArray> queries, prefixes;
    TdataM90::GetQueries(true, queries, prefixes);
    // More queries than the 51 commands of a record: the full set also reads values that no
    // settings command carries, checked below by ExpectUncarriedValuesOfSimulator().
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
    // A fixed seed makes a failing record repeatable. Values are drawn in the order of the
    // statements, so a field put in between changes all that follow it. The standard does not fix
    // the algorithm of uniform_int_distribution, so another standard library may give other
    // records.
    std::mt19937 rng(seed);
    auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto text = [&](int lo, int hi) {
        // Commas are included on purpose of the check that text fields are split correctly;
        // semicolon and quotation mark, which have a meaning in the commands, are not in the list.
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
    // The order of the eight numbers is that of the struct's fields. Inside braces they are drawn
    // from left to right, so the result does not depend on the compiler.
    for (TSerialPortSettings& p : r.SerialPorts)
        p = {num(0, 7), num(0, 9), num(0, 2), num(0, 1), num(0, 1), num(0, 1), num(0, 1), num(0, 1)};
    r.Serial5Port = num(0, 65535);
    r.Serial6Port = num(0, 65535);
    for (int i = 0; i < 8; ++i) {
        r.Setpoints[i] = {num(0, 50), num(0, 1), num(0, 1), num(0, 1), num(0, 1), num(0, 3)};
        // The third value alone may be negative, so the sign passes through both parsers as well.
        r.SetpointValues[i] = {num(0, 999999), num(0, 999999), num(-99999, 999999)};
    }
    return r;
}

TEST_F(CrossCheck, WrittenRecordReadsBackUnchanged)
{
    Start();
    // The records go to the same simulator one after another, so a value left over from the record
    // before would show as a difference.
    for (quint32 seed : {7u, 1234u, 99991u}) {
        SCOPED_TRACE(seed);
        const TdataM90 written = RandomRecord(seed, sim->options().mac);
        WriteAll(written);
        TdataM90 read;
        read.ApplyLines(ReadAll());
        // Both lists come from GetCommands(), so here the order is compared too, unlike in the
        // test against the simulator's own list.
        EXPECT_EQ(read.GetCommands(), written.GetCommands());
        ExpectUncarriedValuesOfSimulator(read, *sim);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(CrossCheck, BuildGroupWaitsForThePasscode)
{
    kxsim::SimOptions o = Options();
    o.passcode = "4321";
    Start(o);
    // PCD? answers 1 while the build group is locked and 0 once it is open.
    EXPECT_EQ(Ask("PCD?"), "1");
    EXPECT_EQ(Ask("ENU3"), "?") << "locked";
    EXPECT_EQ(Ask("IAD1,5000,1,2,0,0"), "?") << "locked";
    EXPECT_EQ(Ask("BUZ1"), "0") << "not in the build group";
    EXPECT_EQ(Ask("PCD1234"), "?") << "wrong passcode";
    // A wrong passcode must not open the group by accident, so the refused command is tried again.
    EXPECT_EQ(Ask("ENU3"), "?");

    EXPECT_EQ(Ask("PCD4321"), "0");
    EXPECT_EQ(Ask("PCD?"), "0");
    EXPECT_EQ(Ask("ENU3"), "0");
    EXPECT_EQ(Ask("IAD1,5000,1,2,0,0"), "0");
    EXPECT_EQ(Ask("ENU?"), "3");

    // PCD without digits locks the group. The refused ENU4 then leaves the units at 3.
    EXPECT_EQ(Ask("PCD"), "0") << "locks again";
    EXPECT_EQ(Ask("ENU4"), "?");
    EXPECT_EQ(Ask("ENU?"), "3");
}

TEST_F(CrossCheck, ZeroAndSpanReportBusyThenDoneOrTheirErrorCode)
{
    Start();
    sim->setLoad(0);
    kxtest::spin(300);
    ASSERT_TRUE(Command("LDW;"));
    QList<qint32> seen = PollStatus("LDW?");
    // At least one busy reply and the five 0s that end PollStatus().
    ASSERT_GE(seen.size(), 6);
    EXPECT_EQ(seen.first(), 1) << "busy at first";
    EXPECT_EQ(seen.mid(seen.size() - 5), QList<qint32>(5, 0));

    // The calibration weight is set first and the same 2000 then put on the platform, so the span
    // is taken with the load it was told to expect.
    ASSERT_TRUE(Command("CWT2000"));
    sim->setLoad(2000);
    kxtest::spin(2500); // the platform settles
    ASSERT_TRUE(Command("LWT;"));
    seen = PollStatus("LWT?");
    EXPECT_EQ(seen.last(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // Each code gets a new simulator, as the error is one of its start options. All codes lie
    // above 100, so PollStatus() stops at them, and no 0 may come before, since that would mean
    // success.
    for (qint32 code : {101, 102, 103, 104, 105, 106}) {
        kxsim::SimOptions o = Options();
        o.calError = code;
        Start(o);
        ASSERT_TRUE(Command("LWT;"));
        seen = PollStatus("LWT?");
        EXPECT_EQ(seen.last(), code);
        EXPECT_EQ(seen.count(0), 0) << code;
    }
}

TEST_F(CrossCheck, DirectSignalsLinearisationAndBlocksThroughTheViewersAcceptors)
{
    Start();
    ASSERT_TRUE(link.Transact("VAL?", false, &TCommandLink::IntegerReply, "VAL"));
    // With a number, LDW and LWT set the zero and span signals directly instead of starting a
    // calibration, so there is no status to poll.
    ASSERT_TRUE(Command("LDW-1250"));
    ASSERT_TRUE(Command("LWT21000"));
    // Changes what LWT? answers: in this mode it gives the signal and not the calibration status.
    // The mode is put back afterwards, before the linearisation steps.
    ASSERT_TRUE(Command("WMD4,0"));
    ASSERT_TRUE(link.Transact("LWT?", false, &TCommandLink::IntegerReply, "LWT"));
    EXPECT_EQ(link.ReplyValue(), 21000) << "the present span signal in the weighing mode Direct";
    ASSERT_TRUE(Command("WMD1,0"));

    QList<std::array<qint32, 3>> points;
    // LicReply does not hand the point back to the caller; it arrives through this signal, so the
    // list collects the points in the order of the queries.
    QObject::connect(&link, &TCommandLink::LinearisationPoint, &link,
                     [&](int n, qint32 percent, qint32 weight) {
                         points.append({n, percent, weight});
                     });
    ASSERT_TRUE(Command("LIC2,2000", 2000)); // half of the default full scale, count-by 1
    ASSERT_TRUE(link.Transact("LIC?2;", false, &TCommandLink::LicReply, "LIC2,"));
    ASSERT_TRUE(Command("LIC3;"));
    ASSERT_TRUE(link.Transact("LIC?3;", false, &TCommandLink::LicReply, "LIC3,"));
    // 2000 is half of the full scale, so point 2 reads 50 percent with the weight signal 32000.
    // LIC3 without a weight leaves point 3 at zero.
    EXPECT_EQ(points, (QList<std::array<qint32, 3>>{{2, 50, 32000}, {3, 0, 0}}));

    // Backup, change, restore: the blocks bring the calibration back.
    QList<QByteArray> blocks;
    // The five blocks, numbered 0 to 4, are read while the zero signal is -1250 and point 2 is
    // set. They must go back complete for the restore checked below.
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(link.Transact("BCA?" + QByteArray::number(n) + ";", false, &TCommandLink::TextReply));
        ASSERT_GT(link.ReplyText().size(), 1);
        blocks.append(link.ReplyText());
    }
    // Both values are changed first, the zero signal to 300 and point 2 to nothing, so the checks
    // afterwards can pass only if the blocks really restored them.
    ASSERT_TRUE(Command("LDW300"));
    ASSERT_TRUE(Command("LIC2;"));
    for (const QByteArray& block : blocks)
        EXPECT_TRUE(Command("BCA" + block + ";")) << block.constData();
    ASSERT_TRUE(link.Transact("LDW?1", false, &TCommandLink::IntegerReply, "LDW"));
    EXPECT_EQ(link.ReplyValue(), -1250);
    ASSERT_TRUE(link.Transact("LIC?2", false, &TCommandLink::LicReply, "LIC2,"));
    EXPECT_EQ(points.last(), (std::array<qint32, 3>{2, 50, 32000}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// A weight sample as the log page takes it: weight, units 0 to 32, status and IO word 0 to 999.
bool IsSample(const QByteArray& reply, bool ioWord)
{
    Tcommsobj p;
    p.Parse(reply, false, false);
    qint32 v = 0;
    // The number of fields is checked first, and && stops there if it is wrong. v is a scratch
    // variable; only the range checks count.
    return p.FieldCount() == (ioWord ? 4 : 3) && p.GetInteger(0, v, -999999, 999999) &&
           p.GetInteger(1, v, 0, 32) && p.GetInteger(2, v, 0, 999) && (!ioWord || p.GetInteger(3, v, 0, 999));
}

TEST_F(CrossCheck, WeightSamplesPolledAndContinuous)
{
    Start();
    sim->setLoad(1234);
    const QByteArray prefix = TCommandLink::AddressPrefix(99);
    // COF12 selects samples with the IO word, so four fields; COF11 further down selects three.
    EXPECT_TRUE(link.Transact(prefix + "COF12;", false, &TCommandLink::AckReply));
    EXPECT_TRUE(IsSample(Ask(prefix + "MSV?;"), true));
    EXPECT_TRUE(Command(prefix + "COF11;"));
    EXPECT_TRUE(IsSample(Ask(prefix + "MSV?;"), false));

    QList<QByteArray> replies;
    // In log mode replies go to the handler set here and not to a waiting transaction, so one
    // MSV?,0 can bring a stream of them.
    link.SetLinkMode(lmLog);
    kxtest::onModeReply(link, lmLog, [&](const QByteArray& r) { replies.append(r); });
    link.SendCommand("MSV?,0;");
    ASSERT_TRUE(kxtest::waitUntil([&] { return replies.size() >= 10; }));
    link.SendCommand("STP;");
    ASSERT_TRUE(kxtest::waitUntil([&] { return replies.contains("0"); }));
    // Samples have several fields separated by commas, so a reply that is exactly "0" can only be
    // the acknowledgement of STP.
    const qsizetype stopped = replies.indexOf("0");
    kxtest::spin(200);
    EXPECT_EQ(replies.size(), stopped + 1) << "nothing after the acknowledgement of STP";
    for (const QByteArray& r : replies.mid(0, stopped))
        EXPECT_TRUE(IsSample(r, false)) << r.constData();

    link.SendCommand("MSV?,0;");
    // The list has stopped + 1 entries at this point, so the wait ends after at least four new
    // samples.
    ASSERT_TRUE(kxtest::waitUntil([&] { return replies.size() >= stopped + 5; }));
    link.SendCommand("S98;STP;"); // every unit stops, none answers
    kxtest::spin(200);
    // Counted after a pause, so samples already on their way are in before the count is taken. The
    // second pause then shows that the stream has ended.
    const qsizetype after = replies.size();
    kxtest::spin(200);
    EXPECT_EQ(replies.size(), after);
    EXPECT_FALSE(replies.mid(stopped + 1).contains("0"));
}

// Segment s of display data, read as the panel numbering says.
bool Lit(const QByteArray& data, int s)
{
    // Each character is a hexadecimal digit for four segments, the first in its highest bit.
    // Segment 50 is in character 12 under the mask 8 >> 2 = 2. The caller must keep s below four
    // times the length of data.
    const int digit = QByteArray(1, data[s / 4]).toInt(nullptr, 16);
    return digit & (8 >> (s % 4));
}

TEST_F(CrossCheck, DisplayDataAndKeys)
{
    Start();
    sim->setLoad(123);
    // The simulated load takes time to settle, so the weight is asked for until it reads 123 with
    // unit 2, which is kg.
    ASSERT_TRUE(kxtest::waitUntil([&] { return Ask("MSV?").startsWith("123,2,"); }, 8000)) << "settled";
    QByteArray data;
    link.SetLinkMode(lmDisplay);
    kxtest::onDisplayData(link, lmDisplay, [&](const QByteArray& d) { data = d; });
    link.SendCommand("FPL?;");
    ASSERT_TRUE(kxtest::waitUntil([&] { return !data.isEmpty(); }));
    // 20 characters of four segments each cover the segments 0 to 79.
    ASSERT_EQ(data.size(), 20);
    // "123" in the three rightmost digits: 1 lights b and c; 2 a b d e g; 3 a b c d g.
    const std::array<std::array<bool, 7>, 3> digits{
        {{0, 1, 1, 0, 0, 0, 0}, {1, 1, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 0, 0, 1}}};
    // A digit takes eight segments, of which the first seven are a to g. Digit 3 starts at 24, so
    // its "1" must light 25 and 26 and nothing else up to 30.
    for (int k = 3; k < 6; ++k)
        for (int seg = 0; seg < 7; ++seg)
            EXPECT_EQ(Lit(data, 8 * k + seg), digits[k - 3][seg]) << "digit " << k << " segment " << seg;
    EXPECT_FALSE(Lit(data, 48)) << "minus";
    EXPECT_TRUE(Lit(data, 50)) << "GROSS";
    EXPECT_FALSE(Lit(data, 49)) << "NET";
    EXPECT_TRUE(Lit(data, 55)) << "kg";

    // Ask() needs its reply back in the transaction, so the link leaves display mode before each
    // use of it.
    link.SetLinkMode(lmIdle);
    EXPECT_EQ(Ask("FPL2"), "0") << "tare";
    link.SetLinkMode(lmDisplay);
    // Emptied so that the wait below cannot judge the picture from before the tare. The display
    // may follow late, so it is asked for again on each turn until NET is lit.
    data.clear();
    ASSERT_TRUE(kxtest::waitUntil(
        [&] {
            link.SendCommand("FPL?;");
            kxtest::spin(20);
            return !data.isEmpty() && Lit(data, 49);
        },
        3000))
        << "NET after tare";
    link.SetLinkMode(lmIdle);
    for (const QByteArray key :
         {"FPL1", "FPL3", "FPL4", "FPL6", "FPL1,1", "FPL2,1", "FPL3,1", "FPL4,1", "FPL6,1"})
        EXPECT_EQ(Ask(key), "0") << key.constData();
    EXPECT_EQ(Ask("FPL5"), "?");
}

} // namespace
