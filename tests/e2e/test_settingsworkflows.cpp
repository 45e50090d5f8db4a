// Reading and writing settings against the simulator over TCP: which commands reach the
// indicator, what the records hold afterwards, the passcode step, and the silent indicator.
#include "BatchTransfer.h"
#include "CommandLink.h"
#include "FailureBoxes.h"
#include "IOIface.h"
#include "Indicator.h"
#include "ReadSettingsWorkflow.h"
#include "ScriptedDialogs.h"
#include "SettingsModel.h"
#include "SettingsStore.h"
#include "SettingsWorkflowHost.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "TrafficLog.h"
#include "WriteSettingsWorkflow.h"

#include <QFile>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace
{

using Lines = QList<QByteArray>;
using TOutcome = TWriteSettingsWorkflow::TOutcome;

// Runs each transfer without a window and answers the passcode dialog from a script.
class TestHost final : public TSettingsWorkflowHost
{
public:
    // Captions are kept in call order, so a test can check which transfers ran and in what
    // sequence.
    QStringList captions;
    // Answers are used up from the front, one per AskPasscode(); once none are left the dialog
    // counts as cancelled.
    std::deque<std::optional<QByteArray>> passcodes;
    int passcodeAsked = 0;
    int blanked = 0;
    int arrived = 0;
    QString cancelCaption; // the user presses Cancel in this transfer at once
    TBatchTransfer::TResult RunTransfer(TBatchTransfer& transfer, const QString& caption) override
    {
        captions << caption;
        // Start() and Cancel() run with no event loop turn between them, so the tick timer cannot
        // fire and the transfer ends before a query goes out.
        if (caption == cancelCaption) {
            transfer.Start();
            transfer.Cancel();
            return transfer.Result();
        }
        return transfer.Run();
    }
    std::optional<QByteArray> AskPasscode() override
    {
        ++passcodeAsked;
        // An empty script stands for the user pressing Cancel. The check must come first, because
        // front() on an empty deque is undefined.
        if (passcodes.empty())
            return std::nullopt;
        auto p = passcodes.front();
        passcodes.pop_front();
        return p;
    }
    void BlankDisplay() override { ++blanked; }
    void SettingsArrived() override { ++arrived; }
    void Inform(const QString& text) override { informed << text; }
    QStringList informed;
};

using Kind = kxsim::CommandFault::Kind;

// Builds simulator options with a single fault, aimed at commands that begin with prefix. The
// prefix picks the step: "PCD?" hits the passcode query, while "PCD4" hits the command carrying
// the passcode 4321 and leaves the query alone.
kxsim::SimOptions Faulty(Kind kind, const QByteArray& prefix, int nth = 0, const QByteArray& passcode = {})
{
    kxsim::SimOptions o;
    o.commandFaults = {kxsim::CommandFault{kind, prefix, nth}};
    o.passcode = passcode;
    return o;
}

// Fixture with a simulator on loopback, a link to it, and the model and host that the workflows
// use. A test calls Start() first, usually Read() next to fill both records, then changes
// model.Working and calls Write().
class SettingsWorkflows : public ::testing::Test
{
protected:
    // Returns once the link is connected, so a test can run a transfer straight away. The options
    // are taken by value and the ports and load script are overwritten here, whatever the test
    // passed. It has to return void because the ASSERT macros leave the function with a plain
    // return.
    void Start(kxsim::SimOptions o = {})
    {
        // Port 0 lets the system pick a free port, so the real number can be read from tcpPort()
        // only after start() has succeeded.
        o.tcpPort = 0;
        o.udpPort = -1;
        o.loadScript = "0:0";
        sim = std::make_unique<kxsim::Simulator>(o);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        // Keeps the lines marked "<<" without the mark, the surrounding blanks and the ";", so
        // that they compare directly with bare command text. It is connected before the socket
        // opens, so the first command is not missed.
        QObject::connect(sim.get(), &kxsim::Simulator::traffic, sim.get(), [this](const QByteArray& line) {
            if (line.startsWith("<<"))
                received << line.mid(2).trimmed().replace(";", "");
        });
        auto socket = std::make_unique<TIOIfaceSocket>();
        socket->SetAddress("127.0.0.1");
        socket->SetPort(sim->tcpPort());
        link.InstallTransport(std::move(socket));
        link.SetResponseTimeout(20);
        link.ResetLink();
        link.Transport()->Open();
        // Outgoing data loses its last character, the ";" terminator, so "TDD1;" is kept as
        // "TDD1". The log gets both directions, but only while a test has it open.
        QObject::connect(&link, &TCommandLink::Traffic, &link,
                         [this](const QByteArray& direction, const QByteArray& data) {
                             if (direction == "out")
                                 sent << data.chopped(1);
                             if (log.IsOpen())
                                 log.LogTraffic({}, direction, data);
                         });
        QObject::connect(&link, &TCommandLink::LogMessage, &link,
                         [this](const QByteArray& line) { log.WriteLogLine(line); });
        // The link moves forward through these ticks, so nothing is sent or timed out unless the
        // event loop is running. At 10 ms a tick, the response timeout of 20 ticks lasts about 200
        // ms.
        QObject::connect(&ticker, &QTimer::timeout, &link, [this] { link.LinkTick([] {}); });
        kx::ShowTransactionFailures(link, &link);
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.start(10);
        ASSERT_TRUE(kxtest::waitUntil([this] { return link.Connected(); }));
    }

    // Looks straight into the simulated indicator without using the wire, so a check here adds
    // nothing to sent or received. It needs Start() to have created the simulator.
    kxsim::SettingsStore& Store() { return sim->indicator().settings(); }

    // Brings both records level with the indicator, then empties sent and received so that later
    // checks list only what the write caused. The counters and captions in host are not reset.
    void Read()
    {
        TReadSettingsWorkflow read(link, model, host);
        ASSERT_TRUE(read.Run()) << read.Failure().toStdString();
        sent.clear();
        received.clear();
    }

    // Uses a new workflow for each call, so a test can write several times in a row. The failure
    // text is copied out because the workflow is gone when this returns.
    TOutcome Write()
    {
        TWriteSettingsWorkflow write(link, model, host);
        const TOutcome outcome = write.Run();
        failure = write.Failure();
        return outcome;
    }

    // Asks the record itself for the queries that open a write, so the expected traffic follows
    // the record's own list. The prefixes are a second output that is not needed here.
    static Lines BuildQueries()
    {
        Lines queries, prefixes;
        TdataM90::GetQueries(false, queries, prefixes);
        return queries;
    }

    kxtest::ScriptedDialogs dialogs;
    std::unique_ptr<kxsim::Simulator> sim;
    TTrafficLog log;
    TCommandLink link;
    TSettingsModel model;
    TestHost host;
    // Declared after link and therefore destroyed before it, so no tick can reach a link that is
    // already gone.
    QTimer ticker;
    // sent is what the link reports and shows a passcode as "PCD****"; received is what the
    // simulator reports and holds the real digits.
    Lines sent, received;
    QString failure;
};

TEST_F(SettingsWorkflows, ReadFillsBothRecords)
{
    kxsim::SimOptions o;
    o.serial = "7654321";
    Start(o);
    Store().write("ENU", "3");
    // Both records start with values that differ from the indicator's, so the comparisons below
    // hold only if the read overwrites them.
    model.Working.Units = 0;
    model.Instrument.FullScale1 = 1;
    TReadSettingsWorkflow read(link, model, host);
    ASSERT_TRUE(read.Run());
    // Counts everything since the connection was made, since this test runs the workflow itself
    // and clears nothing.
    EXPECT_EQ(sent.size(), 58);
    EXPECT_EQ(host.captions, QStringList{"Read Settings from Instrument"});
    EXPECT_EQ(model.Working.UnitSerial, "7654321");
    EXPECT_EQ(model.Working.Units, 3);
    EXPECT_EQ(model.Working.GetCommands(), model.Instrument.GetCommands());
    const Lines indicator = Store().commandLines();
    // Checked in one direction only: the indicator may hold lines for which the record has no
    // command.
    for (const QByteArray& line : model.Working.GetCommands())
        EXPECT_TRUE(indicator.contains(line)) << line.constData();
    EXPECT_TRUE(model.InStep());
    EXPECT_EQ(host.arrived, 1);
    EXPECT_EQ(host.blanked, 1);
    EXPECT_FALSE(link.PollingSuspended());
}

TEST_F(SettingsWorkflows, WhatAWriteSends)
{
    Start();
    Read();
    // Nothing changed: no transfer at all, and "TDD1" twice.
    EXPECT_EQ(Write(), TOutcome::NothingToWrite);
    EXPECT_EQ(sent, (Lines{"TDD1", "TDD1"}));
    EXPECT_TRUE(model.InStep());

    // Only the buzzer: the build read, then the one command, stored and locked.
    sent.clear();
    model.Working.Buzzer = 1;
    // Lowered by hand so that the check for InStep() further down proves that the write raised it
    // again.
    model.SetInStep(false);
    EXPECT_EQ(Write(), TOutcome::Written);
    // The first "TDD1" stores the setting, "PCD" locks the indicator, and a second "TDD1" follows
    // the lock.
    EXPECT_EQ(sent, BuildQueries() + Lines({"BUZ1", "TDD1", "PCD", "TDD1"}));
    EXPECT_EQ(Store().query("BUZ", {}), "1");
    EXPECT_EQ(model.Instrument.Buzzer, 1);
    EXPECT_TRUE(model.InStep());
    EXPECT_EQ(host.passcodeAsked, 0);
}

// A build read that breaks off tells nothing about the indicator: the write does not claim
// the settings are in step with it.
TEST_F(SettingsWorkflows, ACancelledBuildReadWritesNothingAndClaimsNothing)
{
    Start();
    Read();
    model.Working.Buzzer = 1;
    model.SetInStep(false);
    // Must match the caption of the build read exactly; otherwise the transfer would run normally
    // and the buzzer would be written.
    host.cancelCaption = "Read Build Settings from Instrument";
    EXPECT_EQ(Write(), TOutcome::BuildReadFailed);
    EXPECT_EQ(failure, "Cancelled");
    // The closing pair of "TDD1" still goes out, but no query and no "BUZ1".
    EXPECT_EQ(sent, (Lines{"TDD1", "TDD1"}));
    EXPECT_FALSE(model.InStep());
    EXPECT_EQ(model.Instrument.Buzzer, 0);
}

TEST_F(SettingsWorkflows, TheBuildReadDropsWhatTheIndicatorHolds)
{
    Start();
    Read();
    // model.Instrument still says 2 from the read while the indicator now holds 3. Because the
    // write reads the build settings afresh, Units = 3 is no longer a difference: ENU3 is not sent
    // and no passcode is asked for.
    Store().write("ENU", "3"); // changed at the indicator since the read
    model.Working.Units = 3;
    model.Working.Buzzer = 1;
    EXPECT_EQ(Write(), TOutcome::Written);
    EXPECT_EQ(sent, BuildQueries() + Lines({"BUZ1", "TDD1", "PCD", "TDD1"}));
    EXPECT_EQ(host.passcodeAsked, 0);
}

TEST_F(SettingsWorkflows, UnitsChangeWithAPasscode)
{
    kxsim::SimOptions o;
    o.passcode = "4321";
    Start(o);
    const QString logFile = kxtest::tempDir() + "/traffic.log";
    // Logging starts before the first read, so the search for passcode digits at the end covers
    // all the traffic of the three writes.
    log.StartTrafficLog(logFile);
    Read();
    model.Working.Units = 3;
    // Every attempt below begins again with the build queries and "PCD?", so this list is the
    // common start of all three expected sequences.
    const Lines asking = BuildQueries() + Lines{"PCD?"};

    // Cancel: nothing but the queries, no "TDD1", the instrument copy as it was.
    EXPECT_EQ(Write(), TOutcome::PasscodeCancelled);
    EXPECT_EQ(host.passcodeAsked, 1);
    EXPECT_EQ(sent, asking);
    EXPECT_EQ(model.Instrument.Units, 2);

    // A wrong passcode: "Invalid Setting", nothing written.
    sent.clear();
    host.passcodes = {QByteArray("1111")};
    EXPECT_EQ(Write(), TOutcome::PasscodeRefused);
    EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error), QStringList{"Invalid Setting"});
    EXPECT_EQ(sent, asking + Lines{"PCD****"});
    EXPECT_EQ(Store().query("ENU", {}), "2");

    // The right one: ENU written after it.
    sent.clear();
    received.clear();
    host.passcodes = {QByteArray("4321")};
    EXPECT_EQ(Write(), TOutcome::Written);
    EXPECT_EQ(sent, asking + Lines({"PCD****", "ENU3", "TDD1", "PCD", "TDD1"}));
    EXPECT_TRUE(received.contains("PCD4321")) << "the indicator gets the digits";
    EXPECT_EQ(Store().query("ENU", {}), "3");
    EXPECT_EQ(model.Instrument.Units, 3);

    // The log is closed before the file is read back, so the check sees its full contents.
    log.StopTrafficLog();
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray logged = file.readAll();
    EXPECT_TRUE(logged.contains("PCD****;"));
    // Neither the accepted nor the rejected passcode may appear in the file, although the
    // indicator received the digits.
    EXPECT_FALSE(logged.contains("4321"));
    EXPECT_FALSE(logged.contains("1111"));
}

TEST_F(SettingsWorkflows, ARefusedSettingIsNamed)
{
    Start();
    Read();
    model.Working.UnitName = "MUCHTOOLONGNAME"; // the indicator takes ten characters
    model.Working.Buzzer = 1;
    model.SetInStep(false); // as turning away from the pages finds
    const QString logFile = kxtest::tempDir() + "/refused.log";
    log.StartTrafficLog(logFile);
    EXPECT_EQ(Write(), TOutcome::TransferFailed);
    EXPECT_EQ(failure, "Serial: Unit name was refused; nothing was written before it");
    // The name has 15 characters, so each attempt is refused: one send and three repeats make
    // four.
    EXPECT_EQ(sent.count("IDN\"MUCHTOOLONGNAME\""), 4);
    EXPECT_EQ(sent.last(), "TDD1"); // stored once all the same
    // A refused value must not enter the instrument copy, which keeps the name from the read.
    EXPECT_EQ(model.Instrument.UnitName, "KX7300");
    EXPECT_FALSE(model.InStep());
    log.StopTrafficLog();
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("TFrmTraffic: Command refused: IDN\"MUCHTOOLONGNAME\""));
}

TEST_F(SettingsWorkflows, ASilentIndicatorEndsTheReadAfterFourSends)
{
    kxsim::SimOptions o;
    // The TCP connection succeeds without any reply, so Start() still gets through; the silence
    // shows only once a query is sent.
    o.silent = true;
    Start(o);
    TReadSettingsWorkflow read(link, model, host);
    QList<int> ticks;
    QObject::connect(&link, &TCommandLink::Traffic, &link,
                     [&](const QByteArray& direction, const QByteArray&) {
                         if (direction == "out")
                             ticks << read.Transfer().TickCount();
                     });
    const TdataM90 before = model.Working;
    EXPECT_FALSE(read.Run());
    // The first send falls on tick 3 and the repeats follow 201 ticks apart: 3 + 201 = 204, then
    // 405 and 606.
    EXPECT_EQ(ticks, (QList<int>{3, 204, 405, 606}));
    // The read gives up on its first query, so the others are never tried.
    EXPECT_EQ(sent, (Lines{"IDN?", "IDN?", "IDN?", "IDN?"}));
    EXPECT_EQ(read.Failure(), "Instrument Not Responding");
    EXPECT_EQ(model.Working, before);
    EXPECT_FALSE(model.InStep());
    EXPECT_EQ(host.arrived, 0);
}

// Faults aimed at one step of a write: every step is checked, and the failure names it.
struct WriteCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    kxsim::SimOptions options;
    bool buildChange; // the units change too, which needs the passcode step
    TOutcome outcome;
    const char* failure;
    // Follows storing, not overall success: LockRefused fails as an outcome but expects true,
    // because the settings were already stored.
    bool inStep;
    // Read from the simulator's store. "0" is the old value and shows that the write stopped
    // before BUZ1.
    const char* buzzerAtIndicator;
};

// googletest finds this by argument lookup, so it must stay in the namespace of WriteCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class WriteFaults : public SettingsWorkflows, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(WriteFaults, EveryStepIsCheckedAndNamed)
{
    const WriteCase& c = GetParam();
    Start(c.options);
    // This read has to succeed in every row, so a fault must not match a read query: "ENU3"
    // strikes the write and leaves "ENU?" alone.
    Read();
    model.Working.Buzzer = 1;
    model.Working.NetworkAddress = 2;
    if (c.buildChange)
        model.Working.Units = 3;
    model.SetInStep(false);
    // Queued for every row; where no passcode is asked for it simply stays unused.
    host.passcodes = {QByteArray("4321")};
    EXPECT_EQ(Write(), c.outcome) << failure.toStdString();
    EXPECT_EQ(failure, QString::fromLatin1(c.failure));
    EXPECT_EQ(model.InStep(), c.inStep);
    EXPECT_EQ(Store().query("BUZ", {}), c.buzzerAtIndicator);
    if (c.outcome == TOutcome::PasscodeUnknown) {
        EXPECT_FALSE(sent.contains("TDD1")) << "nothing is written or stored";
    }
    if (c.outcome == TOutcome::ConnectionLost) {
        // StoreLost sends "TDD1" once and loses the connection on it, while LostInTheTransfer
        // breaks off before any store, so the bound covers both.
        EXPECT_LE(sent.count("TDD1"), 1) << "nothing more is tried";
    }
}

// With a units change the order is ADR2, ENU3, BUZ1, so a fault on ENU3 leaves exactly one setting
// written and the buzzer at "0". LockRefused can use the short prefix "PCD", which would also
// match "PCD?", because a row without a units change sends no passcode query.
const WriteCase kWriteCases[] = {
    {"Stored", {}, false, TOutcome::Written, "", true, "1"},
    {"StoreUnanswered", Faulty(Kind::Ignore, "TDD1"), false, TOutcome::StoreFailed,
     "settings sent but not stored: TDD1 not answered", false, "1"},
    {"StoreRefused", Faulty(Kind::Refuse, "TDD1"), false, TOutcome::StoreFailed,
     "settings sent but not stored: the indicator refused TDD1", false, "1"},
    {"LockRefused", Faulty(Kind::Refuse, "PCD"), false, TOutcome::StoreFailed,
     "settings stored, but the indicator refused PCD", true, "1"},
    {"StoreLost", Faulty(Kind::Close, "TDD1"), false, TOutcome::ConnectionLost,
     "Connection to the indicator lost", false, "1"},
    {"PasscodeQueryUnanswered", Faulty(Kind::Ignore, "PCD?", 0, "4321"), true, TOutcome::PasscodeUnknown,
     "Passcode query failed: PCD? not answered; nothing written", false, "0"},
    {"PasscodeQueryGarbled", Faulty(Kind::Garble, "PCD?", 0, "4321"), true, TOutcome::PasscodeUnknown,
     "Passcode query failed: PCD? answered with a reply that cannot be read; nothing written", false, "0"},
    {"PasscodeQueryRefused", Faulty(Kind::Refuse, "PCD?", 0, "4321"), true, TOutcome::PasscodeUnknown,
     "Passcode query failed: the indicator refused PCD?; nothing written", false, "0"},
    {"PasscodeUnanswered", Faulty(Kind::Ignore, "PCD4", 0, "4321"), true, TOutcome::PasscodeUnknown,
     "Passcode not confirmed: PCD not answered; nothing written", false, "0"},
    // ADR goes first, BUZ after the refused one.
    {"SettingRefused", Faulty(Kind::Refuse, "ENU3"), true, TOutcome::TransferFailed,
     "Build: Units was refused; the setting sent before it was stored", false, "0"},
    {"SettingRefusedNothingStored",
     [] {
         // Faulty() makes one fault, so the second is appended: ENU3 is refused, and the "TDD1"
         // meant to store the address sent before it goes unanswered.
         kxsim::SimOptions o = Faulty(Kind::Refuse, "ENU3");
         o.commandFaults.append({Kind::Ignore, "TDD1", 0});
         return o;
     }(),
     true, TOutcome::TransferFailed,
     "Build: Units was refused; the setting sent before it was not stored: TDD1 not answered", false, "0"},
    // An answer that is no acknowledgement is not taken for one.
    {"SettingGarbled", Faulty(Kind::Garble, "ENU3"), true, TOutcome::TransferFailed,
     "Build: Units was not acknowledged: ENU3 answered with a reply that cannot be read; the setting sent "
     "before it was stored",
     false, "0"},
    {"LostInTheTransfer", Faulty(Kind::Close, "ENU3"), true, TOutcome::ConnectionLost,
     "Connection to the indicator lost", false, "0"},
};

INSTANTIATE_TEST_SUITE_P(Table, WriteFaults, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWorkflows, TheSettingsBeforeARefusedOneAreInTheCopy)
{
    Start(Faulty(Kind::Refuse, "ENU3"));
    Read();
    model.Working.NetworkAddress = 2;
    model.Working.Units = 3;
    model.Working.Buzzer = 1;
    EXPECT_EQ(Write(), TOutcome::TransferFailed);
    EXPECT_EQ(host.informed, QStringList{failure});
    // ADR2 was acknowledged before ENU3 was refused, so the copy takes the address but keeps Units
    // at 2. Otherwise the copy would no longer match what the indicator holds.
    EXPECT_EQ(model.Instrument.NetworkAddress, 2);
    EXPECT_EQ(model.Instrument.Units, 2);
    EXPECT_EQ(Store().query("ADR", {}), "2");
}

// A read takes nothing unless every reply reads for its query.
struct ReadCase {
    const char* name;
    kxsim::SimOptions options;
    const char* failure;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadFaults : public SettingsWorkflows, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ReadFaults, NothingIsTakenAndTheQueryIsNamed)
{
    const ReadCase& c = GetParam();
    Start(c.options);
    // Differs from the indicator's value, so a read that took over even part of the replies would
    // show up in the comparison with before.
    model.Working.Units = 0;
    const TdataM90 before = model.Working;
    TReadSettingsWorkflow read(link, model, host);
    EXPECT_FALSE(read.Run());
    EXPECT_EQ(read.Failure(), QString::fromLatin1(c.failure));
    EXPECT_EQ(host.informed, QStringList{read.Failure()});
    EXPECT_TRUE(model.Working == before);
    // The instrument copy must still equal a freshly built record, since no read has succeeded
    // yet.
    EXPECT_TRUE(model.Instrument == TdataM90());
    EXPECT_FALSE(model.InStep());
}

// The faults strike at different queries along the read. Replies that arrived intact before the
// fault must be dropped as well, and the failure names the setting or command concerned.
const ReadCase kReadCases[] = {
    {"Garbled", Faulty(Kind::Garble, "ICR?"),
     "Build: Sync Filter could not be read: ICR? answered with a reply that cannot be read"},
    {"AnAcknowledgementForASetpoint", Faulty(Kind::Garble, "LIV?3"),
     "Setpoint: Setpoint 3 could not be read: LIV?3 answered with a reply that cannot be read"},
    {"Refused", Faulty(Kind::Refuse, "BUZ?"), "Instrument Not Responding: the indicator refused BUZ?"},
    {"Lost", Faulty(Kind::Close, "ETH?"), "Connection to the indicator lost"},
};

INSTANTIATE_TEST_SUITE_P(Table, ReadFaults, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the indicator holds is what the records hold: an alarm the pages offer beyond the
// design's range, and a text with a character no command can carry.
TEST_F(SettingsWorkflows, ValuesAndTextsAreKeptAsTheIndicatorHoldsThem)
{
    Start();
    // The closing 4 is the alarm value expected in Setpoints[0] after the read.
    ASSERT_TRUE(Store().write("LIV", "1,0,1,1,0,0,0,1,0,4"));
    // Put straight into the store, because on the wire the ";" would end the command in the middle
    // of the text.
    ASSERT_TRUE(Store().write("IDN", "\"x;y\""));
    Read();
    EXPECT_EQ(model.Working.Setpoints[0].Alarm, 4);
    EXPECT_EQ(model.Working.UnitName, "x;y");
    EXPECT_EQ(model.Working.GetCommands(), model.Instrument.GetCommands());

    // Only a write that must send the text leaves the ';' out, and says so.
    model.Working.UnitName = "a;b";
    // Read() left the flag raised and the test does not lower it, so the last check shows that
    // this write clears it even though its outcome is Written.
    EXPECT_EQ(Write(), TOutcome::Written);
    EXPECT_TRUE(sent.contains("IDN\"ab\""));
    EXPECT_EQ(host.informed,
              QStringList{"Serial: Unit name sent without \";\", which a command cannot carry"});
    EXPECT_FALSE(model.InStep()) << "the indicator holds ab, not a;b";
}

} // namespace
