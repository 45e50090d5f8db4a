// Logging against the simulated indicator through the window: the output format, continuous
// and polled sampling, Stop, the warning for outputs without IO word, disconnecting; and the
// sampler's field checks, weight divisor and time axis scrolling on replies fed to it.
#include "ViewerRig.h"

#include "CommandLink.h"
#include "LogDialog.h"
#include "LogPage.h"
#include "MainPages.h"
#include "ManualClock.h"
#include "OpenBoxDialogs.h"
#include "RecordingTransport.h"
#include "SettingsRecord.h"
#include "Simulator.h"
#include "TestUtil.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace
{

// The window on the Log page, connected to a simulator.
class LogRig
{
public:
    explicit LogRig(const kxsim::SimOptions& options = ViewerRig::TcpSim()) : rig(options) {}

    void Connect()
    {
        rig.Connect();
        ASSERT_TRUE(kxtest::waitUntil([&] { return page().BtnStart->isEnabled() || false; }, 100) ||
                    kxtest::waitUntil([&] { return rig.window->Link().Connected(); }));
        rig.window->Pages().ShowPage(pgLog);
        ASSERT_TRUE(kxtest::waitUntil([&] { return page().BtnStart->isEnabled(); }));
    }
    TLogPage& page() { return rig.window->LogPage(); }
    // Start, with the logging dialog confirmed while events run.
    void Start(int rate, std::initializer_list<std::pair<int, int>> chosen)
    {
        TFrmLogDialog& dialog = page().LogDialog();
        dialog.CBLogRate->setCurrentIndex(rate);
        for (QComboBox* box : dialog.CBxDig)
            box->setCurrentIndex(0);
        for (const auto& [channel, signal] : chosen)
            dialog.CBxDig[static_cast<std::size_t>(channel)]->setCurrentIndex(signal);
        startFrom = rig.sent.size();
        QTimer::singleShot(50, &dialog, [&dialog] { dialog.accept(); });
        page().BtnStartClick();
    }
    QList<QByteArray> SentSinceStart() const { return rig.SentFrom(startFrom); }
    // Weight replies as the link received them (three or four fields).
    QList<QByteArray> WeightReplies() const
    {
        QList<QByteArray> replies;
        for (const QByteArray& r : rig.received) {
            if (r.count(',') >= 2)
                replies << r.trimmed();
        }
        return replies;
    }

    ViewerRig rig;
    int startFrom = 0;
};

class Logging : public ::testing::Test, public LogRig
{
protected:
    explicit Logging(const kxsim::SimOptions& options = ViewerRig::TcpSim()) : LogRig(options) {}
    void SetUp() override { Connect(); }
};

kxsim::SimOptions WithFaults(std::initializer_list<kxsim::CommandFault> faults, bool cof12 = true)
{
    kxsim::SimOptions o = ViewerRig::TcpSim();
    o.commandFaults = faults;
    o.cof12 = cof12;
    return o;
}

class LoggingWithoutCof12 : public Logging
{
protected:
    static kxsim::SimOptions Options()
    {
        kxsim::SimOptions o = ViewerRig::TcpSim();
        o.cof12 = false;
        return o;
    }
    LoggingWithoutCof12() : Logging(Options()) {}
};

} // namespace

TEST_F(Logging, AutoAsksForTheIOWordThenContinuousOutputAndRecordsEveryReply)
{
    Start(0, {{0, 1}});
    EXPECT_EQ(SentSinceStart().mid(0, 2), (QList<QByteArray>{"S99;COF12;", "MSV?,0;"}));
    EXPECT_TRUE(page().Sampler().HasIOWord());
    EXPECT_FALSE(page().BtnStart->isEnabled());
    EXPECT_TRUE(page().BtnStop->isEnabled());
    const TSampleStore& store = page().Model().Store;
    ASSERT_TRUE(kxtest::waitUntil([&] { return store.Count() >= 60; }, 10000));
    page().BtnStopClick();
    EXPECT_EQ(SentSinceStart().last(), "STP;");
    kxtest::spin(300); // replies already on their way are not recorded
    const QList<QByteArray> replies = WeightReplies();
    ASSERT_GE(replies.size(), static_cast<qsizetype>(store.Count()));
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const QList<QByteArray> f = replies[static_cast<qsizetype>(i)].split(',');
        ASSERT_EQ(f.size(), 4) << replies[static_cast<qsizetype>(i)].constData();
        EXPECT_DOUBLE_EQ(store.Weight(i), f[0].toDouble()) << i;
        // Motion is on while status bit 2 (steady) is clear.
        EXPECT_EQ(store.State(i, 0), (f[2].toInt() & 2) == 0) << i;
        if (i > 0) {
            EXPECT_GE(store.Time(i), store.Time(i - 1));
        }
    }
    EXPECT_TRUE(page().BtnStart->isEnabled());
}

TEST_F(Logging, OneHertzPollsForTheWeightAndKeepsAboutOneSampleASecond)
{
    Start(2, {});
    const TSampleStore& store = page().Model().Store;
    ASSERT_TRUE(kxtest::waitUntil([&] { return store.Count() >= 3; }, 10000));
    const qsizetype polls = SentSinceStart().count("S99;MSV?;");
    page().BtnStopClick();
    EXPECT_FALSE(SentSinceStart().contains("MSV?,0;"));
    EXPECT_FALSE(SentSinceStart().contains("STP;"));
    EXPECT_GT(polls, 10); // asked as fast as the indicator answers
    for (std::size_t i = 1; i < store.Count(); ++i)
        EXPECT_GE(store.Time(i) - store.Time(i - 1), 0.999);
    EXPECT_LE(store.Time(2), 3.5);
}

TEST_F(Logging, DisconnectingStopsLoggingAndDisablesBothButtons)
{
    Start(0, {});
    ASSERT_TRUE(kxtest::waitUntil([&] { return !page().Model().Store.Empty(); }));
    rig.sim->stop();
    ASSERT_TRUE(kxtest::waitUntil([&] { return page().Sampler().LogMode() == lgStopped; }));
    EXPECT_FALSE(page().BtnStart->isEnabled());
    EXPECT_FALSE(page().BtnStop->isEnabled());
}

TEST_F(LoggingWithoutCof12, RefusedCof12FallsBackToCof11AndWarnsOfTheOutputsThatCannotBeLogged)
{
    Start(0, {{2, 8}, {4, 7}});
    EXPECT_EQ(SentSinceStart().mid(0, 3), (QList<QByteArray>{"S99;COF12;", "S99;COF11;", "MSV?,0;"}));
    EXPECT_EQ(
        rig.dialogs.texts(kxtest::ScriptedDialogs::Shown::Warning),
        QStringList{"Your indicator doesn't support COF12, therefore the following IOs cannot be logged: "
                    "Digital 3: Output 6, Digital 5: Output 5, . To log IOs 5 to 8 please upgrade the "
                    "indicator to R60u or above."});
    const TSampleStore& store = page().Model().Store;
    ASSERT_TRUE(kxtest::waitUntil([&] { return store.Count() >= 10; }));
    EXPECT_EQ(store.EverOn() & 0b10100, 0);
}

// The line lost while logging: logging stops at once, the samples stay, and one box says so,
// opened after the window has taken in the disconnect and kept open while events run.
TEST(LoggingLineLost, StopsLoggingKeepsTheSamplesAndSaysSoOnce)
{
    using Kind = kxsim::CommandFault::Kind;
    struct Case {
        const char* name;
        kxsim::SimOptions options;
        int rate;
        bool samplesFirst;  // the loss comes after samples (else at once)
        bool stopSimulator; // the test takes the simulator away (else its fault closes the line)
    };
    const Case cases[] = {
        {"simulator gone while streaming", ViewerRig::TcpSim(), 0, true, true},
        {"closed on MSV?,0", WithFaults({{Kind::Close, "MSV", 0}}), 0, false, false},
        {"closed on the 40th poll", WithFaults({{Kind::Close, "MSV", 40}}), 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogRig log(c.options);
        log.Connect();
        log.Start(c.rate, {{0, 1}});
        TLogPage& page = log.page();
        const TSampleStore& store = page.Model().Store;
        ASSERT_NE(page.Sampler().LogMode(), lgStopped);
        if (c.samplesFirst) {
            ASSERT_TRUE(kxtest::waitUntil([&] { return store.Count() >= 3; }));
        }
        kxtest::OpenBoxDialogs boxes;
        std::size_t kept = 0;
        bool stoppedWhileOpen = false;
        QElapsedTimer shown;
        boxes.closeWhen = [&] {
            if (!shown.isValid()) {
                shown.start();
                kept = store.Count();
                stoppedWhileOpen = page.Sampler().LogMode() == lgStopped && !page.BtnStart->isEnabled() &&
                                   !page.BtnStop->isEnabled();
            }
            return shown.elapsed() > 300;
        };
        if (c.stopSimulator)
            log.rig.sim->stop();
        ASSERT_TRUE(kxtest::waitUntil([&] { return !boxes.texts.isEmpty() && boxes.open == 0; }));
        kxtest::spin(200);
        EXPECT_EQ(boxes.texts, QStringList{"Connection to the indicator lost"});
        EXPECT_TRUE(stoppedWhileOpen);
        EXPECT_EQ(store.Count(), kept);
        if (c.samplesFirst) {
            EXPECT_GE(kept, 3u);
        }
    }
}

// Disconnecting by hand is no loss: logging ends as Stop ends it, before the line closes.
TEST(LoggingLineLost, DisconnectingByHandStopsLoggingWithoutABox)
{
    LogRig log;
    log.Connect();
    log.Start(0, {});
    ASSERT_TRUE(kxtest::waitUntil([&] { return !log.page().Model().Store.Empty(); }));
    log.rig.window->ConnectOrDisconnect();
    ASSERT_TRUE(kxtest::waitUntil([&] { return !log.rig.window->Link().Connected(); }));
    kxtest::spin(200);
    EXPECT_EQ(log.SentSinceStart().last(), "STP;");
    EXPECT_EQ(log.page().Sampler().LogMode(), lgStopped);
    EXPECT_TRUE(log.rig.dialogs.texts().isEmpty()) << log.rig.dialogs.texts().join('|').toStdString();
}

// Without COF12 and without COF11 the samples' fields are unknown: logging does not start, and
// the link's box has told why.
TEST(LoggingOutputFormat, ACof11RefusedOrUnansweredLeavesLoggingStopped)
{
    using Kind = kxsim::CommandFault::Kind;
    const std::pair<kxsim::SimOptions, QString> cases[] = {
        {WithFaults({{Kind::Refuse, "COF11", 0}}, false), "Invalid Setting"},
        {WithFaults({{Kind::Ignore, "COF11", 0}}, false), "Instrument Not Responding"},
    };
    for (const auto& [options, box] : cases) {
        SCOPED_TRACE(box.toStdString());
        LogRig log(options);
        log.Connect();
        log.Start(0, {});
        EXPECT_EQ(log.page().Sampler().LogMode(), lgStopped);
        EXPECT_TRUE(log.page().BtnStart->isEnabled());
        EXPECT_FALSE(log.page().BtnStop->isEnabled());
        EXPECT_EQ(log.SentSinceStart().mid(0, 2), (QList<QByteArray>{"S99;COF12;", "S99;COF11;"}));
        kxtest::spin(100);
        EXPECT_FALSE(log.SentSinceStart().contains("MSV?,0;"));
        EXPECT_TRUE(log.rig.dialogs.texts().contains(box)) << log.rig.dialogs.texts().join('|').toStdString();
    }
}

// Replies fed straight to the sampler, with a clock the test moves.
class Sampler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An indicator without COF12: samples of three fields.
        auto line = std::make_unique<kxtest::RecordingTransport>();
        line->responder = [](const QByteArray& command) -> QByteArray {
            return command.contains("COF11") ? "0\r" : command.contains("COF12") ? "?\r" : QByteArray();
        };
        link.InstallTransport(std::move(line));
        link.SetResponseTimeout(20);
        page = std::make_unique<TLogPage>(link);
        page->Settings = [this]() -> const TdataM90& { return settings; };
        settings.DecimalPoint = 2;
        settings.FullScale1 = 50000;
        settings.SyncFilter = 50;
    }
    void Start(int rate = 0)
    {
        page->LogDialog().CBLogRate->setCurrentIndex(rate);
        ASSERT_TRUE(page->Sampler().Start());
        ASSERT_FALSE(page->Sampler().HasIOWord());
        ASSERT_EQ(page->Sampler().LogMode(), rate == 0 ? lgContinuous : lgPolled);
    }
    void Reply(const QByteArray& r, qint64 afterMs = 0)
    {
        clock.advance(afterMs);
        page->Sampler().HandleLogSample(r);
    }

    kxtest::ManualClock clock;
    kxtest::ScriptedDialogs dialogs;
    TCommandLink link;
    TdataM90 settings;
    std::unique_ptr<TLogPage> page;
};

TEST_F(Sampler, RepliesOutsideTheirFieldRangesAreDroppedAndTheWeightIsDividedByTheCounts)
{
    for (const bool highResolution : {false, true}) {
        settings.HighResolution = highResolution;
        Start();
        const TLogChart& chart = page->Model();
        EXPECT_DOUBLE_EQ(chart.WeightAxis.Max, 500);
        EXPECT_DOUBLE_EQ(chart.WeightAxis.Min, -500);
        for (const char* dropped : {"12,40,0", "12,0", "1000000,0,0", "12,0,1000", "x,0,0"})
            Reply(dropped, 10);
        EXPECT_TRUE(chart.Store.Empty());
        Reply("12.34,0,2", 10);
        ASSERT_EQ(chart.Store.Count(), 1u);
        EXPECT_DOUBLE_EQ(chart.Store.Weight(0), highResolution ? 1.234 : 12.34);
        EXPECT_EQ(chart.Store.WeightDecimals, highResolution ? 3 : 2);
        EXPECT_NEAR(chart.Store.Time(0), 0.06, 1e-9);
    }
}

TEST_F(Sampler, TheTimeAxisScrollsByHalfItsSpanUntilTheChartIsDraggedAndAgainAfterUndo)
{
    Start();
    TLogChart& chart = page->Model();
    ASSERT_EQ(chart.TimeAxis.Max, 10); // 50 samples a second: ten seconds in view
    EXPECT_EQ(page->Sampler().ScrollStep(), 5);
    Reply("1,0,0", 9000);
    EXPECT_EQ(chart.TimeAxis.Max, 10);
    Reply("1,0,0", 1500);
    EXPECT_EQ(chart.TimeAxis.Min, 5);
    EXPECT_EQ(chart.TimeAxis.Max, 15);

    page->resize(800, 500);
    page->show();
    page->RedrawNow();
    QTest::mousePress(page->Chart, Qt::RightButton, {}, QPoint(300, 200));
    QTest::mouseRelease(page->Chart, Qt::RightButton, {}, QPoint(300, 200));
    EXPECT_TRUE(chart.ChartPanned);
    Reply("1,0,0", 10000);
    EXPECT_EQ(chart.TimeAxis.Max, 15);

    page->ChartUndoZoom();
    Reply("1,0,0", 100);
    EXPECT_EQ(chart.TimeAxis.Max, 20);
    // Clear Chart empties it; the next sample is drawn at its own time.
    page->ClearChart1Click();
    Reply("1,0,0", 100);
    EXPECT_NEAR(chart.Store.Time(0), 20.7, 1e-9);
}

TEST_F(Sampler, SamplesStreamingInAreDrawnAtMostThirtyTimesASecond)
{
    page->resize(800, 500);
    page->show();
    Start();
    const int before = page->Redraws();
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 500) {
        for (int i = 0; i < 20; ++i)
            Reply("1,0,0", 1);
        QCoreApplication::processEvents();
    }
    const int redraws = page->Redraws() - before;
    EXPECT_GE(redraws, 2);
    EXPECT_LE(redraws, 17);
}

// The page's subscription to the link's replies ends with the page, whichever of the two goes
// first (the checked build reports a use of freed memory otherwise).
TEST_F(Sampler, APageDestroyedBeforeItsLinkLeavesNoSubscriptionBehind)
{
    Start();
    page.reset();
    link.SetLinkMode(lmLog);
    link.DispatchReply("12.34,0,2");
    SUCCEED();
}

// When the samples stop: a refusal ends a continuous log at once; otherwise the indicator has
// the sample period (20 ms at 50 Hz, 100 ms at 10 Hz) plus the response time-out (200 ms) to
// send a valid reply.
TEST_F(Sampler, TheStreamFailsOnARefusalOrASilenceLongerThanThePeriodPlusTheTimeOut)
{
    struct Case {
        const char* name;
        int rate;
        std::vector<std::pair<const char*, qint64>> replies; // reply (nullptr: none), ms before it
        qint64 quietMs;                                      // then this long with nothing
        const char* failure;                                 // "" while samples come
    };
    const Case cases[] = {
        {"continuous, refused", 0, {{"?", 5}}, 0, "the indicator refused MSV?,0"},
        {"continuous, refused after samples", 0, {{"1,0,0", 5}, {"?", 5}}, 0, "the indicator refused MSV?,0"},
        {"continuous, silent from the start", 0, {}, 221, "the indicator sent no samples"},
        {"continuous, within the limit", 0, {{"1,0,0", 1000}}, 220, ""},
        {"continuous, stopped",
         0,
         {{"1,0,0", 1000}, {"1,0,0", 250}},
         221,
         "the indicator stopped sending samples at 1.25 s"},
        {"continuous, unreadable replies are no samples",
         0,
         {{"1,0,0", 500}, {"1,40,0", 200}},
         21,
         "the indicator stopped sending samples at 0.50 s"},
        {"polled, refused then silent", 1, {{"1,0,0", 0}, {"?", 100}}, 200, ""},
        {"polled, refused and nothing for longer",
         1,
         {{"1,0,0", 0}, {"?", 100}},
         201,
         "the indicator refused MSV?"},
        {"polled, refused once then answered", 1, {{"?", 100}, {"1,0,0", 100}}, 300, ""},
        {"polled, stopped", 1, {{"1,0,0", 500}}, 301, "the indicator stopped sending samples at 0.50 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rate);
        for (const auto& [reply, afterMs] : c.replies)
            Reply(reply, afterMs);
        clock.advance(c.quietMs);
        EXPECT_EQ(page->Sampler().StreamFailure(), QString::fromLatin1(c.failure));
        page->Sampler().Stop();
        EXPECT_EQ(page->Sampler().StreamFailure(), QString());
    }
}
