// Triggers and events without an indicator: the expressions, the edges each trigger fires on,
// the samples capture mode keeps, the events file, and the events the sampler notes (start,
// stop, clear, a gap, a firing) with a clock the test moves.
#include "FedSampler.h"
#include "LogDialog.h"
#include "LogEventList.h"
#include "LogEventMarkers.h"
#include "LogEvents.h"
#include "LogTrigger.h"
#include "LogTriggerDialog.h"
#include "TempFile.h"
#include "TestUtil.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{

std::vector<TTriggerRule> Rules(std::initializer_list<const char*> texts)
{
    std::vector<TTriggerRule> rules;
    for (const char* text : texts) {
        QString why;
        const auto rule = ParseTrigger(QString::fromLatin1(text), &why);
        EXPECT_TRUE(rule) << text << ": " << why.toStdString();
        if (rule)
            rules.push_back(*rule);
    }
    return rules;
}

struct Fed {
    std::vector<std::pair<std::size_t, double>> fired; // sample index and value
    std::vector<double> kept;                          // times of the samples kept
};

Fed FeedAll(TLogTrigger& trigger, const std::vector<TTriggerSample>& samples)
{
    Fed fed;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        for (const TTriggerFiring& f :
             trigger.Feed(samples[i], [&](const TTriggerSample& s) { fed.kept.push_back(s.Time); }))
            fed.fired.emplace_back(i, f.Value);
    }
    return fed;
}

// Samples 1/8 s apart (exact in binary, so window edges are not a matter of rounding).
constexpr double Dt = 0.125;

std::vector<TTriggerSample> Weights(std::initializer_list<double> weights)
{
    std::vector<TTriggerSample> samples;
    for (const double w : weights)
        samples.push_back({static_cast<double>(samples.size()) * Dt, w, 0, false});
    return samples;
}

std::vector<TTriggerSample> Flags(std::initializer_list<int> flags, bool motion)
{
    std::vector<TTriggerSample> samples;
    for (const int f : flags)
        samples.push_back(
            {static_cast<double>(samples.size()) * Dt, 0, motion ? quint8(0) : quint8(f), motion && f});
    return samples;
}

} // namespace

TEST(TriggerExpressions, GoodTextsParseAndBadOnesSayWhatIsWrong)
{
    const std::pair<const char*, const char*> good[] = {
        {"weight>1500", "weight>1500"},
        {" Weight > 1500 ", "weight>1500"},
        {"weight<-5.5", "weight<-5.5"},
        {"weight>1500~20", "weight>1500~20"},
        {"rate>50", "rate>50"},
        {"rate > 0.5 ~ 0", "rate>0.5~0"},
        {"motion", "motion"},
        {"MOTION-END", "motion-end"},
        {"ch3", "ch3"},
        {"ch 8", "ch8"},
    };
    for (const auto& [text, normal] : good) {
        QString why;
        const auto rule = ParseTrigger(QString::fromLatin1(text), &why);
        ASSERT_TRUE(rule) << text << ": " << why.toStdString();
        EXPECT_EQ(rule->Text(), QByteArray(normal));
    }
    const std::pair<const char*, const char*> bad[] = {
        {"", "no trigger: expected weight>N"},
        {"weigth>5", "expected weight>N, weight<N, rate>N, motion, motion-end or ch1 to ch8"},
        {"motions", "expected weight>N"},
        {"weight", "expected > or < after \"weight\""},
        {"weight=5", "expected > or < after \"weight\""},
        {"weight>", "no number after \">\""},
        {"weight>abc", "\"abc\" is not a number"},
        {"weight>inf", "\"inf\" is not a number"},
        {"weight>nan", "\"nan\" is not a number"},
        {"weight>1e7", "the level must be from -999999 to 999999"},
        {"weight>5~-1", "the band after \"~\" must be from 0 to 999999"},
        {"weight>5~x", "after \"~\": \"x\" is not a number"},
        {"rate<5", "a rate trigger fires above its rate: rate>N"},
        {"rate>0", "the rate must be above 0"},
        {"rate>-3", "the rate must be above 0"},
        {"ch0", "no channel 0: the channels are ch1 to ch8"},
        {"ch9", "no channel 9: the channels are ch1 to ch8"},
    };
    for (const auto& [text, reason] : bad) {
        QString why;
        EXPECT_FALSE(ParseTrigger(QString::fromLatin1(text), &why)) << text;
        EXPECT_TRUE(why.startsWith(QLatin1String(reason))) << text << ": " << why.toStdString();
    }

    QString why;
    const auto list = ParseTriggerList(QStringLiteral("weight>1, motion\n\nch2,"), &why);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 3u);
    EXPECT_FALSE(ParseTriggerList(QStringLiteral("motion\nweight>x"), &why));
    EXPECT_EQ(why, QStringLiteral("weight>x: \"x\" is not a number"));
}

// Each trigger fires on its edge, once: noise around the level is held off by the band, a
// value already past the level at the first sample fires nothing until it has come back.
TEST(TriggerCore, FiresOnceOnEachEdgeOfItsCondition)
{
    struct Case {
        const char* name;
        const char* expression;
        std::vector<TTriggerSample> samples;
        std::vector<std::pair<std::size_t, double>> fired;
    };
    const Case cases[] = {
        {"rising", "weight>100", Weights({0, 50, 99, 101, 150, 200}), {{3, 101}}},
        {"above at the start", "weight>100", Weights({150, 160, 90, 120}), {{3, 120}}},
        // 1% of the level: back at 99 or below before it fires again.
        {"noise around the level",
         "weight>100",
         Weights({90, 100.5, 99.6, 100.4, 99.5, 100.8, 98, 101}),
         {{1, 100.5}, {7, 101}}},
        {"falling", "weight<10", Weights({50, 20, 9, 5, 12, 8}), {{2, 9}, {5, 8}}},
        {"a band of its own", "weight>100~20", Weights({0, 110, 85, 110, 79, 110}), {{1, 110}, {5, 110}}},
        // 200 a second up and then down, measured over the last 0.2 s (two samples back here).
        {"rate either way",
         "rate>50",
         Weights({0, 0, 0, 0, 25, 50, 75, 100, 100, 100, 100, 75, 50, 25, 0}),
         {{4, 100}, {11, -100}}},
        {"motion starts", "motion", Flags({0, 0, 1, 1, 0, 1}, true), {{2, 0}, {5, 0}}},
        {"motion ends", "motion-end", Flags({1, 0, 1, 1, 0}, true), {{1, 0}, {4, 0}}},
        // Channel 3 only; channel 1 changing fires nothing.
        {"channel changes", "ch3", Flags({0, 1, 4, 5, 1, 0}, false), {{2, 1}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLogTrigger trigger;
        TTriggerSetup setup;
        setup.Triggers = Rules({c.expression});
        trigger.Setup(setup, 0.01);
        const Fed fed = FeedAll(trigger, c.samples);
        EXPECT_EQ(fed.fired, c.fired);
        EXPECT_EQ(fed.kept.size(), c.samples.size()); // mark mode keeps every sample
    }
}

// Capture keeps pre seconds before and post seconds after each firing; windows that overlap
// are one window, with every sample once and in order. 128 samples a second, so that the pre
// seconds fill the ring buffer past its first size and wrap it.
TEST(TriggerCore, CaptureKeepsTheWindowsAroundFiringsAndMergesOverlaps)
{
    constexpr double Rate = 128;
    std::vector<TTriggerSample> samples;
    for (int i = 0; i < 25 * 128; ++i) {
        const double t = i / Rate;
        const bool loaded = (t >= 5 && t < 6) || (t >= 7 && t < 7.5) || (t >= 20 && t < 21);
        samples.push_back({t, loaded ? 200.0 : 0.0, 0, false});
    }
    struct Case {
        double pre, post;
        std::vector<std::pair<double, double>> windows; // kept: every sample in these, none outside
    };
    const Case cases[] = {
        {1, 2, {{4, 9}, {19, 22}}}, // 5 + 2 reaches past 7 - 1: one window from 4 to 9
        {0.5, 0.5, {{4.5, 5.5}, {6.5, 7.5}, {19.5, 20.5}}},
        {0, 0, {{5, 5}, {7, 7}, {20, 20}}}, // the firing samples alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pre);
        TLogTrigger trigger;
        TTriggerSetup setup;
        setup.Triggers = Rules({"weight>100"});
        setup.Capture = true;
        setup.PreSeconds = c.pre;
        setup.PostSeconds = c.post;
        trigger.Setup(setup, 0.01);
        const Fed fed = FeedAll(trigger, samples);
        ASSERT_EQ(fed.fired.size(), 3u);
        std::vector<double> expected;
        for (const TTriggerSample& s : samples) {
            for (const auto& [from, to] : c.windows) {
                if (s.Time >= from && s.Time <= to) {
                    expected.push_back(s.Time);
                    break;
                }
            }
        }
        EXPECT_EQ(fed.kept, expected);
        EXPECT_LE(trigger.Held(), static_cast<std::size_t>(c.pre * Rate) + 1);
    }
}

TEST(EventsFile, WritesOneLineAnEventAndReadsItBackWhateverTheLineEnds)
{
    TLogEvents events;
    events.Add({0, ekStart, {}, {}, 0});
    events.Add({12.3456, ekTrigger, "weight>1500", 1502.5, 2});
    events.Add({3.5, ekGap, {}, 0.75, 3});
    events.Add({20, ekTrigger, "ch3", 1, 0});
    events.Add({21, ekStop, {}, {}, 0});
    const QByteArray text = events.Write();
    EXPECT_EQ(text, "0.000,start,\r\n3.500,gap,0.750\r\n12.346,weight>1500,1502.50\r\n20.000,ch3,1\r\n"
                    "21.000,stop,\r\n");

    QByteArray other = text;
    other.replace("\r\n", "\n");
    other.insert(0, "garbage line\n,start,\nx,gap,1\r");
    for (const QByteArray& file : {text, other}) {
        TLogEvents read;
        read.Read(file);
        EXPECT_EQ(read.Write(), text);
        ASSERT_EQ(read.Count(), 5u);
        EXPECT_EQ(read.At(2).Kind, ekTrigger);
        EXPECT_EQ(read.At(2).Trigger, "weight>1500");
        EXPECT_FALSE(read.At(0).Value.has_value());
    }
}

// A trigger that fires without end cannot take all memory: past the limit its firings (and
// gaps) are counted, not kept, while the stop is still kept.
TEST(EventsFile, KeepsAtMostItsLimitOfFiringsButAlwaysTheStop)
{
    TLogEvents events;
    for (std::size_t i = 0; i < TLogEvents::MaxKept + 5; ++i)
        events.Add({static_cast<double>(i), i % 2 ? ekGap : ekTrigger, "ch1", 1, 0});
    EXPECT_TRUE(events.Add({1e7, ekStop, {}, {}, 0}));
    EXPECT_EQ(events.Count(), TLogEvents::MaxKept + 1);
    EXPECT_EQ(events.Dropped(), 5u);
    events.Clear();
    EXPECT_EQ(events.Dropped(), 0u);
}

// The sampler's events, replies fed to it with a clock the test moves (50 samples a second:
// a gap is more than 20 ms plus the 200 ms time-out without a valid reply).
class SamplerEvents : public FedSampler
{
protected:
    void SetUp() override
    {
        FedSampler::SetUp();
        settings.DecimalPoint = 0;
        settings.FullScale1 = 3000;
    }
    void Start(const TTriggerSetup& setup)
    {
        page->LogDialog().CBxDig[2]->setCurrentIndex(3); // channel 3: Output 1, status bit 16
        page->Sampler().Triggers = [setup] { return setup; };
        ASSERT_TRUE(page->Sampler().Start());
    }
    QList<QByteArray> Lines() const
    {
        QList<QByteArray> lines = page->Model().Events.Write().split('\n');
        lines.removeAll(QByteArray());
        for (QByteArray& l : lines)
            l.chop(1);
        return lines;
    }
};

TEST_F(SamplerEvents, StartGapTriggersClearAndStopAreEventsOfTheRun)
{
    TTriggerSetup setup;
    setup.Triggers = Rules({"weight>1500", "ch3", "motion"});
    Start(setup);
    Reply("100,0,2", 20); // steady
    Reply("100,0,2", 20);
    Reply("1600,0,16", 20); // above 1500, output 1 on, moving
    Reply("1600,0,18", 221);
    Reply("1600,0,18", 20);
    page->ClearChart1Click();
    Reply("1600,0,2", 20);
    clock.advance(300);
    page->Sampler().Stop();
    EXPECT_EQ(Lines(), (QList<QByteArray>{"0.000,start,", "0.060,weight>1500,1600.00", "0.060,ch3,1",
                                          "0.060,motion,1600.00", "0.060,gap,0.221", "0.301,clear,",
                                          "0.321,ch3,0", "0.321,gap,0.300", "0.621,stop,"}));
    EXPECT_EQ(page->Model().Store.Count(), 1u);

    // A clear while stopped takes the events with the samples; a new Start begins afresh.
    page->ClearChart1Click();
    EXPECT_TRUE(page->Model().Events.Empty());
    Start(setup);
    EXPECT_EQ(Lines(), (QList<QByteArray>{"0.000,start,"}));
}

// A trigger watching a channel that logs nothing is told at Start, since it can never fire.
TEST_F(SamplerEvents, ATriggerOnAChannelWithoutSignalIsToldAtStart)
{
    TTriggerSetup setup;
    setup.Triggers = Rules({"ch3", "ch5"});
    Start(setup);
    // A value for the window to show: the sampler raises no box of its own.
    EXPECT_TRUE(dialogs.texts().isEmpty());
    const QString warning = page->Sampler().IdleTriggerWarning();
    EXPECT_TRUE(warning.startsWith(QLatin1String("The trigger ch5 watches a digital channel")))
        << warning.toStdString();
}

// The events are saved beside the log and read back with it; a log saved without events
// leaves no events file of an earlier log behind.
TEST_F(SamplerEvents, EventsGoBesideTheLogFileAndComeBackWithIt)
{
    TTriggerSetup setup;
    setup.Triggers = Rules({"weight>1500"});
    Start(setup);
    Reply("100,0,2", 20);
    Reply("1600,0,2", 20);
    page->Sampler().Stop();
    const QString dir = kxtest::tempDir();
    const QString path = dir + "/run.log";
    page->SaveLogFile(path);
    const QByteArray saved = page->Model().Events.Write();
    ASSERT_TRUE(QFile::exists(path + ".events"));

    page->ClearChart1Click();
    page->OpenLogFile(path);
    EXPECT_EQ(page->Model().Events.Write(), saved);
    EXPECT_EQ(page->Model().Store.Count(), 2u);

    page->ClearChart1Click();
    page->SaveLogFile(path);
    EXPECT_FALSE(QFile::exists(path + ".events"));
    page->OpenLogFile(path);
    EXPECT_TRUE(page->Model().Events.Empty());
}

// The page lists the events beside the chart and draws them on it; choosing one centres the
// view on it and the view stops following new samples.
TEST_F(SamplerEvents, TheListShowsTheEventsAndChoosingOneMovesTheViewThere)
{
    page->resize(1000, 600);
    page->show();
    TTriggerSetup setup;
    setup.Triggers = Rules({"weight>1500"});
    Start(setup);
    for (int i = 1; i <= 1500; ++i)
        Reply(i == 1276 ? "1600,0,2" : "100,0,2", 20); // the trigger fires at 25.52 s
    page->RedrawNow();
    const QAbstractItemModel* rows = page->LstEvents->model();
    ASSERT_EQ(rows->rowCount(), 2); // start, trigger
    EXPECT_EQ(rows->index(1, 1).data().toString(), QStringLiteral("weight>1500"));
    EXPECT_EQ(rows->index(1, 0).data().toString(), QStringLiteral("25.520"));
    EXPECT_EQ(rows->index(1, 2).data().toString(), QStringLiteral("1600.00"));

    page->LstEvents->OnEventChosen(1);
    const TLogChart& chart = page->Model();
    EXPECT_NEAR((chart.TimeAxis.Min + chart.TimeAxis.Max) / 2, 25.52, 1e-9);
    EXPECT_TRUE(chart.ChartPanned);
    const auto [from, to] = page->EventMarkers().InView();
    EXPECT_LE(from, 1u);
    EXPECT_GT(to, 1u);
    const double max = chart.TimeAxis.Max;
    Reply("100,0,2", 40000);
    EXPECT_EQ(chart.TimeAxis.Max, max);

    // The gap before that sample and the stop add rows; a new Start begins the list again.
    page->Sampler().Stop();
    page->RedrawNow();
    EXPECT_EQ(rows->rowCount(), 4);
    Start(setup);
    page->RedrawNow();
    EXPECT_EQ(rows->rowCount(), 1);
}

// The dialog keeps itself open with the reason while a trigger is not valid, and gives the
// setup only once it is.
TEST(TriggerDialog, RefusesOkWhileATriggerIsNotValid)
{
    TFrmTriggerDialog dialog;
    dialog.MemTriggers->setPlainText(QStringLiteral("motion\nweight>abc"));
    dialog.RbCapture->setChecked(true);
    dialog.EdtPre->setValue(2);
    dialog.open();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.LblError->text(), QStringLiteral("weight>abc: \"abc\" is not a number"));
    EXPECT_TRUE(dialog.Setup().Triggers.empty());

    dialog.MemTriggers->clear();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()); // capture with no trigger would record nothing
    EXPECT_FALSE(dialog.LblError->text().isEmpty());

    dialog.MemTriggers->setPlainText(QStringLiteral("motion\n Weight > 1500 "));
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(dialog.Setup().Triggers.size(), 2u);
    EXPECT_EQ(dialog.Setup().Triggers[1].Text(), "weight>1500");
    EXPECT_TRUE(dialog.Setup().Capture);
    EXPECT_EQ(dialog.Setup().PreSeconds, 2);

    // Cancel puts back what OK last took.
    dialog.open();
    dialog.MemTriggers->setPlainText(QStringLiteral("ch1"));
    dialog.reject();
    EXPECT_EQ(dialog.MemTriggers->toPlainText(), QStringLiteral("motion\nweight>1500"));
}
