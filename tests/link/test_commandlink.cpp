// The command link over a transport the test drives: framing, reply assembly, routing by
// mode, the poll-tick countdowns, the acceptors and the transaction rules.
#include "CommandLink.h"
#include "FailureBoxes.h"
#include "LinkHooks.h"
#include "LinkPeers.h"
#include "ScriptedDialogs.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using linktest::FakeTransport;

namespace
{

// Joins a TCommandLink to a FakeTransport and records what the link reports, each kind of signal
// in its own list, so a test feeds bytes or sends a command and then compares whole lists. Time
// only passes for the link when LinkTick is called, either by the test itself or by ticker once
// the test has started it.
class LinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto transport = std::make_unique<FakeTransport>();
        // The link takes ownership of the transport, so the raw pointer is taken first; it is the
        // test's handle for feeding bytes, setting answers and dropping the connection.
        fake = transport.get();
        link.InstallTransport(std::move(transport));
        // Five ticks. The tick counts in the polling test follow from this value, and it keeps the
        // transactions that run into their time-out short.
        link.SetResponseTimeout(5);
        link.ResetLink();
        // Panel 0 carries the command sent and any other panel the reply, so the two directions
        // land in separate lists.
        QObject::connect(&link, &TCommandLink::StatusText, &link,
                         [this](int panel, const QByteArray& text) { (panel ? replies : sent) << text; });
        QObject::connect(&link, &TCommandLink::TerminalLine, &link,
                         [this](const QByteArray& line) { terminal << line; });
        QObject::connect(
            &link, &TCommandLink::Traffic, &link,
            [this](const QByteArray& dir, const QByteArray& data) { traffic << dir + ":" + data; });
        QObject::connect(&link, &TCommandLink::LogMessage, &link,
                         [this](const QByteArray& line) { logLines << line; });
        // One list takes the data of all sinks, each entry tagged with the number of its mode, so
        // "1>" followed by data came through lmDisplay. A reply delivered to the wrong sink
        // therefore shows up as a wrong tag.
        for (TLinkMode mode : {lmDisplay, lmCalibration})
            kxtest::onDisplayData(link, mode, [this, mode](const QByteArray& d) { routed << tag(mode) + d; });
        for (TLinkMode mode : {lmLog, lmReadTransfer, lmWriteTransfer})
            kxtest::onModeReply(link, mode, [this, mode](const QByteArray& r) { routed << tag(mode) + r; });
        // Ticks at 1 ms once started. pollStep is empty unless a test fills it, so these ticks run
        // the countdowns without sending polls.
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [this] { link.LinkTick(pollStep); });
        ticker.setInterval(1);
        // The boxes the window shows for the link's failures.
        kx::ShowTransactionFailures(link, &ticker);
    }

    static QByteArray tag(TLinkMode mode) { return QByteArray::number(int(mode)) + ">"; }

    // Members are destroyed in reverse order: ticker goes before the link that its time-out
    // handler calls, and the link goes before the dialogs.
    kxtest::ScriptedDialogs dialogs;
    TCommandLink link;
    FakeTransport* fake = nullptr;
    QTimer ticker;
    std::function<void()> pollStep;
    QList<QByteArray> sent, replies, terminal, traffic, logLines, routed;
};

// --- framing ---

TEST_F(LinkTest, FramesCommands)
{
    // A command gets a closing ";" unless it already ends in one, so "IDN?" becomes "IDN?;" and
    // "STP;" stays as it is. With stxEtx set, the bytes 02 and 03 enclose the text instead, and
    // the terminal line leaves them out. The literal is split after \x02 because F is a hex digit
    // and would otherwise be read as part of the escape.
    struct Case {
        QByteArray text;
        bool stxEtx;
        QByteArray wire, shown;
    } cases[] = {
        {"IDN?", false, "IDN?;", ">>>IDN?;"},
        {"STP;", false, "STP;", ">>>STP;"},
        {"S98;STP;", false, "S98;STP;", ">>>S98;STP;"},
        {"FPL?", true,
         "\x02"
         "FPL?\x03",
         ">>>FPL?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.constData());
        fake->written.clear();
        terminal.clear();
        traffic.clear();
        link.SendCommand(c.text, c.stxEtx);
        EXPECT_EQ(fake->written, QList<QByteArray>{c.wire});
        EXPECT_EQ(terminal, QList<QByteArray>{c.shown});
        EXPECT_EQ(traffic, QList<QByteArray>{"out:" + c.wire});
        // The status text is the command as the caller passed it, without the added ";" or the
        // framing bytes.
        EXPECT_EQ(sent.last(), c.text);
    }
}

// Two separate cases: an empty command on a live transport, then a real command on a dead one.
// Neither may be reported as sent, so the signals are checked as well as the wire.
TEST_F(LinkTest, SendsNothingWhenDisconnectedOrEmpty)
{
    link.SendCommand("");
    fake->connected = false;
    link.SendCommand("IDN?");
    EXPECT_TRUE(fake->written.isEmpty());
    EXPECT_TRUE(terminal.isEmpty() && traffic.isEmpty() && sent.isEmpty());
}

// Two digits is a minimum width, not a limit: 5 is padded to "S05;" while 100 keeps its three
// digits.
TEST(AddressPrefix, HasAtLeastTwoDigits)
{
    EXPECT_EQ(TCommandLink::AddressPrefix(5), "S05;");
    EXPECT_EQ(TCommandLink::AddressPrefix(31), "S31;");
    EXPECT_EQ(TCommandLink::AddressPrefix(99), "S99;");
    EXPECT_EQ(TCommandLink::AddressPrefix(100), "S100;");
}

// --- assembly ---

TEST_F(LinkTest, JoinsBytesIntoReplies)
{
    // CR, LF and ETX each end a reply, and an empty reply is dropped, which is why the LF of a CR
    // LF pair produces nothing. STX throws away what was gathered before it, so "AB", STX, "CD"
    // gives "CD". Traffic entries keep the terminator that ended the reply, while the status text
    // does not.
    struct Case {
        const char* name;
        QList<QByteArray> chunks;
        QList<QByteArray> replies, traffic;
    } cases[] = {
        {"CrLf", {"12.5\r\n"}, {"12.5"}, {"in:12.5\r"}},
        {"OnlyTerminators", {"\r\n\r\n"}, {}, {}},
        {"StxRestarts",
         {"AB\x02"
          "CD\r"},
         {"CD"},
         {"in:CD\r"}},
        {"Split", {"1", "2.", "5", "\x03"}, {"12.5"}, {"in:12.5\x03"}},
        {"SeveralInOne", {"A\rB\nC\x03"}, {"A", "B", "C"}, {"in:A\r", "in:B\n", "in:C\x03"}},
        {"Unfinished", {"AB"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.ResetLink();
        replies.clear();
        traffic.clear();
        for (const QByteArray& chunk : c.chunks)
            fake->Feed(chunk);
        EXPECT_EQ(replies, c.replies);
        EXPECT_EQ(traffic, c.traffic);
    }
}

TEST_F(LinkTest, ShowsPiecesOfALongReplyAndThenTheWholeReply)
{
    // Fed one byte at a time to find the exact limit: 100 bytes show nothing, and the 101st puts
    // all 101 on the terminal. The terminator then shows the full 150 bytes again, not just the
    // remaining 49, and the reply itself is handed on only once.
    const QByteArray reply(150, 'x');
    for (int i = 0; i < 100; ++i)
        fake->Feed(reply.mid(i, 1));
    EXPECT_TRUE(terminal.isEmpty());
    fake->Feed(reply.mid(100, 1));
    EXPECT_EQ(terminal, QList<QByteArray>{QByteArray(101, 'x')});
    fake->Feed(reply.mid(101) + "\r");
    ASSERT_EQ(terminal.size(), 2);
    EXPECT_EQ(terminal[1], reply);
    EXPECT_EQ(replies, QList<QByteArray>{reply});
}

TEST_F(LinkTest, DropsARunawayReplyWholeAndFailsItsTransaction)
{
    // With the limit of 65536 named in the log line, this is 70536 bytes: the first 40000 fit and
    // the next 30536 go over. The "9" before the CR still belongs to the dropped reply, so "OK" is
    // the first one handed on.
    const QByteArray huge(TCommandLink::MaxReplyLength + 5000, '7');
    fake->Feed(huge.left(40000));
    fake->Feed(huge.mid(40000));
    fake->Feed("9\rOK\r");
    EXPECT_EQ(replies, QList<QByteArray>{"OK"}) << "never handed on cut";
    EXPECT_EQ(logLines, QList<QByteArray>{"TFrmMain.ReceiveData: Reply longer than 65536 bytes dropped"});
    ASSERT_FALSE(traffic.isEmpty());
    EXPECT_TRUE(traffic.first().startsWith("in:7777")) << "the traffic log keeps what came";

    // The same reply inside a transaction. At one tick per millisecond the time-out of 100000
    // ticks is at least 100 seconds away, so a prompt Unreadable can only come from the drop
    // itself.
    fake->responder = [&](const QByteArray&) { return huge + "\r"; };
    ticker.start();
    EXPECT_FALSE(link.TransactTimed("BCA?1", false, 100000, &TCommandLink::TextReply));
    EXPECT_EQ(link.LastResult(), TTransactResult::Unreadable) << "at once, not after the time-out";
}

// Once closing has begun, arriving bytes are not even recorded as traffic, let alone handed on as
// a reply.
TEST_F(LinkTest, IgnoresBytesWhileClosing)
{
    link.BeginClosing();
    fake->Feed("12\r");
    EXPECT_TRUE(replies.isEmpty() && traffic.isEmpty());
}

TEST_F(LinkTest, KeepsReplyOrderWhenAHandlerReceivesNested)
{
    // A reply's handler that runs a nested loop may see the next bytes delivered there.
    link.SetLinkMode(lmLog);
    // Only the first reply feeds "C"; without the flag each "C" would bring on another one without
    // end.
    bool nested = false;
    QList<QByteArray> order;
    kxtest::onModeReply(link, lmLog, [&](const QByteArray& reply) {
        order << reply;
        if (!nested) {
            nested = true;
            link.ReceiveData("C\r");
        }
    });
    // "B" arrives in the same chunk as "A", but "C" is received while the handler of "A" is still
    // running. "C" has to queue behind "B" although the nested call could have delivered it at
    // once.
    fake->Feed("A\rB\r");
    EXPECT_EQ(order, (QList<QByteArray>{"A", "B", "C"}));
}

// A handler that runs a nested loop (a box) while more bytes come in: the later reply waits
// until the earlier one has been through every step, so status bar, terminal, sink and
// acceptor all see the replies in the order they came.
TEST_F(LinkTest, EveryStepSeesRepliesInOrderWhenAHandlerRunsANestedLoop)
{
    // One list for three signals and sinks, because the order between them is what is tested; the
    // fixture's separate lists would lose it.
    QList<QByteArray> steps;
    QObject::connect(&link, &TCommandLink::StatusText, &link, [&](int panel, const QByteArray& text) {
        if (panel == 1)
            steps << "status:" + text;
    });
    QObject::connect(&link, &TCommandLink::TerminalLine, &link,
                     [&](const QByteArray& line) { steps << "terminal:" + line; });
    link.SetLinkMode(lmLog);
    kxtest::onModeReply(link, lmLog, [&](const QByteArray& reply) {
        steps << "sink:" + reply;
        if (reply != "A")
            return;
        // The nested loop stands for a box: "B" is fed on its first pass and the loop quits after
        // 20 ms. All three steps of "B" must still come after "sink:A", so the link has to hold
        // the reply until this handler returns. Only "A" opens the loop.
        QEventLoop box;
        QTimer::singleShot(0, &box, [this] { fake->Feed("B\r"); });
        QTimer::singleShot(20, &box, &QEventLoop::quit);
        box.exec();
    });
    fake->Feed("A\r");
    const QList<QByteArray> expected{"status:A", "terminal:A", "sink:A", "status:B", "terminal:B", "sink:B"};
    EXPECT_EQ(steps, expected);
}

// A handler that waits through the link (a transaction) gets the replies it waits for.
TEST_F(LinkTest, ATransactionStartedFromAReplyHandlerGetsItsReply)
{
    link.SetLinkMode(lmLog);
    bool accepted = false;
    kxtest::onModeReply(link, lmLog, [&](const QByteArray& reply) {
        if (reply != "A")
            return;
        // The timer can only fire inside the event loop that Transact runs while it waits. At that
        // point the handler of "A" has not returned, so the rule that later replies wait for the
        // earlier one must give way here, or the transaction would time out and show a box.
        QTimer::singleShot(0, &link, [this] { fake->Feed("0\r"); });
        accepted = link.Transact("ENU?", false, &TCommandLink::AckReply);
    });
    ticker.start();
    fake->Feed("A\r");
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(dialogs.shown.empty());
}

// --- routing ---

TEST_F(LinkTest, RoutesRepliesByMode)
{
    // Twenty characters are a full set of display data. A shorter reply in lmDisplay still calls
    // the sink, with empty data, and lmCalibration passes on just the first twenty, dropping ",5".
    // The log and transfer modes get the reply unchanged, and lmIdle and lmTerminal have no sink
    // recorded.
    const QByteArray display20 = "02020202020200000000";
    struct Case {
        TLinkMode mode;
        QByteArray reply;
        QList<QByteArray> routed;
    } cases[] = {
        {lmDisplay, display20, {"1>" + display20}},
        {lmDisplay, "12345678", {"1>"}}, // too short: no segment changes, still repainted
        {lmCalibration, display20 + ",5", {"6>" + display20}},
        {lmLog, "1234,0", {"2>1234,0"}},
        {lmReadTransfer, "5", {"4>5"}},
        {lmWriteTransfer, "0", {"5>0"}},
        {lmIdle, display20, {}},
        {lmTerminal, display20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        routed.clear();
        terminal.clear();
        link.SetLinkMode(c.mode);
        // Holding the polls and ticking once moves both countdowns off their rest values. The
        // checks after the feed then prove that the reply reset them, in modes without a sink too.
        link.HoldPolls();
        link.LinkTick({}); // both countdowns run
        fake->Feed(c.reply + "\r");
        EXPECT_EQ(routed, c.routed);
        EXPECT_EQ(link.PollWaitTicks(), 0);
        EXPECT_EQ(link.ReplyTimeoutTicks(), link.ResponseTimeout());
        EXPECT_EQ(replies.last(), c.reply);
        EXPECT_EQ(terminal, QList<QByteArray>{c.reply});
    }
}

// --- ticks ---

TEST_F(LinkTest, PollsOnlyWhenFreeAndBlanksTheDisplayAfterTheTimeOut)
{
    // With a time-out of 5, the first tick polls and already counts, leaving 4. Ticks two to four
    // neither poll nor blank the display, the fifth routes twenty zeros, and the sixth polls
    // again.
    int polls = 0;
    auto poll = [&] {
        ++polls;
        link.SendCommand("FPL?");
        link.HoldPolls();
    };
    link.SetLinkMode(lmDisplay);
    link.LinkTick(poll);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(link.PollWaitTicks(), 4); // the tick that sent it counts
    for (int i = 0; i < 3; ++i)
        link.LinkTick(poll);
    EXPECT_EQ(polls, 1);
    EXPECT_TRUE(routed.isEmpty());
    link.LinkTick(poll); // the fifth tick without a reply: the LCD goes blank
    EXPECT_EQ(routed, QList<QByteArray>{"1>00000000000000000000"});
    link.LinkTick(poll);
    EXPECT_EQ(polls, 2);

    fake->connected = false;
    // The second poll has closed the gate again, so a reply is needed to open it. Otherwise the
    // closed gate, and not the lost connection, could be the reason why no third poll goes out.
    fake->Feed("0\r"); // a reply opens the poll gate
    ASSERT_EQ(link.PollWaitTicks(), 0);
    link.LinkTick(poll);
    EXPECT_EQ(polls, 2);
}

TEST_F(LinkTest, WaitTicksLetsTheTicksRun)
{
    // WaitTicks runs the event loop while it waits, so ticker must be started first. A second
    // handler on the same timer counts the time-outs that got through during the wait.
    ticker.start();
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    link.WaitTicks(10);
    EXPECT_EQ(link.WaitTicksLeft(), 0);
    EXPECT_GE(ticks, 10);
}

// --- acceptors ---

struct AcceptorCase {
    // Used as the suffix of the test name, so it has to be unique and made of letters and digits.
    const char* name;
    TCommandLink::TLinkAcceptor acceptor;
    // Handed to Transact along with the acceptor. IntegerReply without a prefix skips three
    // characters instead, so "ENU42" gives 42.
    QByteArray prefix;
    QByteArray answer; // empty: silence
    // What Transact returns; outcome below tells the kinds of failure apart, which a plain false
    // cannot.
    bool result;
    QStringList shown;
    // What the acceptor reported through signals, written as text, such as "port 1" or "lin 2 50
    // 12000".
    QList<QByteArray> hooks;
    qint32 replyValue = 0;
    QByteArray replyText; // after the transaction; the prefix unless TextReply takes the reply
    TTransactResult outcome = TTransactResult::Answered;
};

// GoogleTest finds this by argument-dependent lookup and prints the name and answer when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const AcceptorCase& c, std::ostream* os)
{
    *os << c.name << ": answer \"" << c.answer.toStdString() << '"';
}

class AcceptorTest : public LinkTest, public ::testing::WithParamInterface<AcceptorCase>
{
};

const QString NotResponding = "Instrument Not Responding";
const QString Invalid = "Invalid Setting";

TEST_P(AcceptorTest, EndsTheTransaction)
{
    const AcceptorCase& c = GetParam();
    // Both signals write into logLines, so a single list comparison also catches a report that
    // should not have been made.
    QObject::connect(&link, &TCommandLink::ProtectedPort, &link,
                     [this](int port) { logLines << "port " + QByteArray::number(port); });
    QObject::connect(&link, &TCommandLink::LinearisationPoint, &link,
                     [this](int point, qint32 percent, qint32 weight) {
                         logLines << QByteArray("lin ") + QByteArray::number(point) + ' ' +
                                         QByteArray::number(percent) + ' ' + QByteArray::number(weight);
                     });
    // An empty return means that nothing is fed back, which is how the silent case reaches its
    // time-out.
    fake->responder = [&](const QByteArray&) {
        return c.answer.isEmpty() ? QByteArray() : c.answer + "\r\n";
    };
    ticker.start();
    EXPECT_EQ(link.Transact("CMD?", false, c.acceptor, c.prefix), c.result);
    EXPECT_EQ(fake->written, QList<QByteArray>{"CMD?;"});
    EXPECT_EQ(dialogs.texts(), c.shown);
    QList<QByteArray> hooks = logLines;
    // The time-out line is taken out here and checked on its own below: it belongs to NoAnswer and
    // Unreadable but not to Refused, even where a refusal shows the same "Instrument Not
    // Responding" box.
    hooks.removeAll("TFrmMain.Timer1Timer: Instrument Not Responding");
    EXPECT_EQ(hooks, c.hooks);
    EXPECT_EQ(logLines.contains("TFrmMain.Timer1Timer: Instrument Not Responding"),
              c.outcome == TTransactResult::NoAnswer || c.outcome == TTransactResult::Unreadable);
    EXPECT_EQ(link.ReplyValue(), c.replyValue);
    EXPECT_EQ(link.ReplyText(), c.replyText);
    // However the transaction ended, the link must be free for the next one.
    EXPECT_FALSE(link.TransactionWaiting());
    EXPECT_EQ(link.LastResult(), c.outcome);
}

// "?" is a refusal, and each acceptor shows it differently: AckReply shows nothing,
// CheckedAckReply and TextReply show "Invalid Setting", and IntegerReply shows "Instrument Not
// Responding". An answer that does not fit, such as "12" for an acknowledgement, 1000000 for an
// integer, 0 for WfpReply or 151 percent for LicReply, ends as Unreadable and leaves ReplyValue at
// 0. WfpReply reports a port one below its value, so "2" gives "port 1". The last argument names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Acceptors, AcceptorTest,
    ::testing::Values(
        AcceptorCase{"AckAccepted", &TCommandLink::AckReply, "", "0", true, {}, {}, 0, ""},
        AcceptorCase{"AckRejectedSilently",
                     &TCommandLink::AckReply,
                     "",
                     "?",
                     false,
                     {},
                     {},
                     0,
                     "",
                     TTransactResult::Refused},
        AcceptorCase{"CheckedAccepted", &TCommandLink::CheckedAckReply, "", "0", true, {}, {}, 0, ""},
        AcceptorCase{"CheckedRejected",
                     &TCommandLink::CheckedAckReply,
                     "",
                     "?",
                     false,
                     {Invalid},
                     {},
                     0,
                     "",
                     TTransactResult::Refused},
        AcceptorCase{"CheckedOtherTextTimesOut",
                     &TCommandLink::CheckedAckReply,
                     "",
                     "12",
                     false,
                     {NotResponding},
                     {},
                     0,
                     "",
                     TTransactResult::Unreadable},
        AcceptorCase{"CheckedSilence",
                     &TCommandLink::CheckedAckReply,
                     "",
                     "",
                     false,
                     {NotResponding},
                     {},
                     0,
                     "",
                     TTransactResult::NoAnswer},
        AcceptorCase{"Integer", &TCommandLink::IntegerReply, "ENU", "3", true, {}, {}, 3, "ENU"},
        AcceptorCase{
            "IntegerNegative", &TCommandLink::IntegerReply, "LDW", "-99999", true, {}, {}, -99999, "LDW"},
        AcceptorCase{"IntegerOutOfRange",
                     &TCommandLink::IntegerReply,
                     "ENU",
                     "1000000",
                     false,
                     {NotResponding},
                     {},
                     0,
                     "ENU",
                     TTransactResult::Unreadable},
        AcceptorCase{"IntegerRefused",
                     &TCommandLink::IntegerReply,
                     "ENU",
                     "?",
                     false,
                     {NotResponding},
                     {},
                     0,
                     "ENU",
                     TTransactResult::Refused},
        AcceptorCase{
            "IntegerWithoutPrefixSkipsThree", &TCommandLink::IntegerReply, "", "ENU42", true, {}, {}, 42, ""},
        AcceptorCase{"Wfp", &TCommandLink::WfpReply, "WFP", "2", true, {}, {"port 1"}, 2, "WFP"},
        AcceptorCase{"WfpZero",
                     &TCommandLink::WfpReply,
                     "WFP",
                     "0",
                     false,
                     {NotResponding},
                     {},
                     0,
                     "WFP",
                     TTransactResult::Unreadable},
        AcceptorCase{
            "Lic", &TCommandLink::LicReply, "LIC2,", "50,12000", true, {}, {"lin 2 50 12000"}, 0, "LIC2,"},
        AcceptorCase{"LicPercentOutOfRange",
                     &TCommandLink::LicReply,
                     "LIC2,",
                     "151,12000",
                     false,
                     {NotResponding},
                     {},
                     0,
                     "LIC2,",
                     TTransactResult::Unreadable},
        AcceptorCase{"Text", &TCommandLink::TextReply, "", "0A1B2C", true, {}, {}, 0, "0A1B2C"},
        AcceptorCase{"TextRejected",
                     &TCommandLink::TextReply,
                     "",
                     "?",
                     false,
                     {Invalid},
                     {},
                     0,
                     "",
                     TTransactResult::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, TransactionWithoutTransportReturnsAtOnce)
{
    // ticker is not started, so no tick could end a wait: Transact has to return before it begins
    // one. Being unconnected from the start gives NotConnected and no box.
    fake->connected = false;
    EXPECT_FALSE(link.Transact("TDD1", false, &TCommandLink::CheckedAckReply));
    EXPECT_TRUE(fake->written.isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(link.TransactionWaiting());
    EXPECT_EQ(link.LastResult(), TTransactResult::NotConnected);
}

TEST_F(LinkTest, ReplyToATransactionDoesNotReachTheDisplay)
{
    link.SetLinkMode(lmDisplay);
    // This answer would be valid display data in lmDisplay, so an empty routed list shows that a
    // waiting transaction takes the reply away from the sink. The acceptor is a plain lambda here
    // and has to call EndTransaction itself; the value it passes is what Transact returns.
    fake->responder = [](const QByteArray&) { return QByteArray("02020202020200000000\r"); };
    ticker.start();
    EXPECT_TRUE(link.Transact("X?", false, [this](const QByteArray&) { link.EndTransaction(true); }));
    EXPECT_TRUE(routed.isEmpty());
}

TEST_F(LinkTest, SecondTransactionWhileOneWaitsIsRefused)
{
#ifdef QT_NO_DEBUG
    // Starts as true, so that false at the end proves the second call was made and refused.
    bool secondResult = true;
    fake->responder = [&](const QByteArray& command) -> QByteArray {
        if (command == "FIRST;")
            QTimer::singleShot(
                0, &ticker, [&] { secondResult = link.Transact("SECOND", false, &TCommandLink::AckReply); });
        return {};
    };
    // "SECOND" is tried on the first pass of the loop in which "FIRST" waits, and this "0" follows
    // at 20 ms. "FIRST" must still accept it, so the refused call may not disturb the waiting
    // transaction.
    QTimer::singleShot(20, &ticker, [this] { fake->Feed("0\r"); });
    ticker.start();
    EXPECT_TRUE(link.TransactTimed("FIRST", false, 1000, &TCommandLink::AckReply));
    EXPECT_FALSE(secondResult);
    EXPECT_EQ(fake->written, QList<QByteArray>{"FIRST;"});
#else
    GTEST_SKIP() << "a debug build stops at the assertion";
#endif
}

// A dialog service whose message box lets a reply arrive while it is open, as a real
// modal box does.
class FeedingDialogs final : public kx::DialogService
{
public:
    // Registers itself as the dialog service; the destructor passes nullptr and does not put an
    // earlier service back.
    explicit FeedingDialogs(FakeTransport* fake) : fake(fake) { kx::setDialogService(this); }
    ~FeedingDialogs() override { kx::setDialogService(nullptr); }
    void showMessage(const QString& text) override
    {
        // Recorded before the feed, so the texts stay in the order shown even if the fed reply
        // were to open another box.
        texts << text;
        fake->Feed("?\r");
    }
    void showWarning(const QString& text) override { texts << text; }
    void showError(const QString& text) override { texts << text; }
    bool askYesNo(const QString& text) override { return texts << text, true; }
    QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QPrinter&) override { return false; }
    bool setupPrinter(QPrinter&) override { return false; }
    FakeTransport* fake;
    QStringList texts;
};

TEST_F(LinkTest, LateReplyIsAcceptedByNobody)
{
    FeedingDialogs late(fake); // "?" comes while "Instrument Not Responding" is shown
    QList<QByteArray> log;
    // Traffic and log messages go into one list, since the fixture keeps them apart and the order
    // between them matters here.
    QObject::connect(&link, &TCommandLink::Traffic, &link,
                     [&](const QByteArray& dir, const QByteArray& data) { log << dir + ":" + data; });
    QObject::connect(&link, &TCommandLink::LogMessage, &link, [&](const QByteArray& line) { log << line; });
    ticker.start();
    EXPECT_FALSE(link.Transact("TDD1", false, &TCommandLink::CheckedAckReply));
    // CheckedAckReply would answer a "?" with "Invalid Setting". A single text shows that the
    // acceptor was already gone when the box opened.
    EXPECT_EQ(late.texts, QStringList{NotResponding});
    // The time-out's line is stamped when the time-out happened, before what came in while
    // the box was shown.
    EXPECT_EQ(log,
              (QList<QByteArray>{"out:TDD1;", "TFrmMain.Timer1Timer: Instrument Not Responding", "in:?\r"}));
}

TEST_F(LinkTest, TransportLostDuringAWaitEndsItAtOnce)
{
    // The connection drops while the command is being answered, so the wait has begun on a live
    // transport and must notice the loss by itself, long before its 100000 ticks are over.
    fake->responder = [this](const QByteArray&) {
        fake->connected = false;
        return QByteArray();
    };
    ticker.start();
    EXPECT_FALSE(link.TransactTimed("TDD1", false, 100000, &TCommandLink::CheckedAckReply));
    EXPECT_EQ(link.LastResult(), TTransactResult::ConnectionLost);
    EXPECT_EQ(dialogs.texts(), QStringList{"Connection to the indicator lost"});
    // Another try on the lost connection sends nothing. It keeps ConnectionLost rather than
    // changing to NotConnected, and it adds no second box, so a series of commands reports the
    // loss once.
    EXPECT_FALSE(link.Transact("TDD1", false, &TCommandLink::CheckedAckReply));
    EXPECT_EQ(link.LastResult(), TTransactResult::ConnectionLost) << "until the next connection";
    EXPECT_EQ(dialogs.texts().size(), 1) << "nothing sent, nothing shown";
}

TEST(TransactResult, NamesTheCommandAndWhatBecameOfIt)
{
    // The address prefix and the closing ";" are left out, so "S01;ENU?;" is named "ENU?". Long
    // data is cut off, as in "BCA2", while short settings such as "COF11" stay whole. The digits
    // after PCD are left out whether there are four or six of them. A lost connection is described
    // without naming the command.
    struct Case {
        QByteArray command;
        TTransactResult result;
        QString text;
    } cases[] = {
        {"TDD1", TTransactResult::NoAnswer, "TDD1 not answered"},
        {"S01;ENU?;", TTransactResult::Unreadable, "ENU? answered with a reply that cannot be read"},
        {"BCA2ABCDEF0123;", TTransactResult::Refused, "the indicator refused BCA2"},
        {"COF11;", TTransactResult::Refused, "the indicator refused COF11"},
        {"MSV?,0;", TTransactResult::Refused, "the indicator refused MSV?,0"},
        {"PCD1234", TTransactResult::NoAnswer, "PCD not answered"},
        {"PCD123456", TTransactResult::Refused, "the indicator refused PCD"},
        {"TDD1", TTransactResult::ConnectionLost, "Connection to the indicator lost"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::DescribeFailure(c.command, c.result), c.text) << c.command.constData();
}

TEST_F(LinkTest, ClosingEndsAWaitingTransaction)
{
    // Closing starts 5 ms into a wait that would otherwise last at least 100 seconds. The
    // transaction fails, but without a box, since the user is already leaving.
    QTimer::singleShot(5, &ticker, [this] { link.BeginClosing(); });
    ticker.start();
    EXPECT_FALSE(link.TransactTimed("TDD1", false, 100000, &TCommandLink::CheckedAckReply));
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
