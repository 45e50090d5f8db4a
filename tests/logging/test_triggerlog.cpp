// Triggers through the real executable and the real link, against the simulator's load script:
// a step load fires exactly its events, with every sample kept in mark mode and only the pre-
// and post-trigger seconds in capture mode; the events go to the events file and to standard
// output; trigger options it cannot use are usage errors.
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// The scale's time starts with the first command (the settings are read first, for a second
// or two); the load goes on at 5 s and off at 7 s. The platform swings past each step, but
// never back across the levels below.
constexpr const char* StepScript = "0:0,5:2000,7:0";
constexpr double StepSeconds = 2;

struct Sample {
    double time, weight;
};

struct Event {
    double time;
    QByteArray kind, value;
};

QList<QByteArray> Lines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    lines.removeAll(QByteArray());
    return lines;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<Sample> Samples(const QString& logPath)
{
    std::vector<Sample> samples;
    const QList<QByteArray> lines = Lines(Read(logPath));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        samples.push_back({f.value(0).toDouble(), f.value(1).toDouble()});
    }
    return samples;
}

std::vector<Event> Events(const QList<QByteArray>& lines)
{
    std::vector<Event> events;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split(',');
        if (f.size() == 3)
            events.push_back({f[0].toDouble(), f[1], f[2]});
    }
    return events;
}

// A simulator with the step load on a free TCP port, and the viewer logging from it.
struct StepRun {
    explicit StepRun(const QStringList& options)
    {
        kxsim::SimOptions o;
        o.tcpPort = 0;
        o.udpPort = -1;
        o.loadScript = StepScript;
        sim = std::make_unique<kxsim::Simulator>(o);
        QString error;
        EXPECT_TRUE(sim->start(&error)) << error.toStdString();
        dir = kxtest::tempDir();
        kxtest::startViewer(viewer,
                            QStringList{"--connect", QStringLiteral("tcp:127.0.0.1:%1").arg(sim->tcpPort()),
                                        "--log", dir + "/run.log", "--duration", "9"} +
                                options);
    }
    bool Finished() const { return viewer.state() == QProcess::NotRunning; }

    std::unique_ptr<kxsim::Simulator> sim;
    QString dir;
    QProcess viewer;
};

} // namespace

TEST(TriggeredLog, AStepLoadFiresExactlyItsEventsWithThePreAndPostSamplesKept)
{
    const QStringList triggers{"--trigger", "weight>1500", "--trigger", "weight<500"};
    StepRun mark(triggers);
    StepRun capture(triggers + QStringList{"--capture", "--pre", "0.5", "--post", "0.5"});
    ASSERT_TRUE(kxtest::waitUntil([&] { return mark.Finished() && capture.Finished(); }, 40000));

    for (StepRun* run : {&mark, &capture}) {
        const bool capturing = run == &capture;
        SCOPED_TRACE(capturing ? "capture" : "mark");
        const QByteArray err = run->viewer.readAllStandardError();
        ASSERT_EQ(run->viewer.exitCode(), 0) << err.constData();

        // The events file, and the same lines on standard output after the result line.
        const QList<QByteArray> file = Lines(Read(run->dir + "/run.log.events"));
        QList<QByteArray> out = Lines(run->viewer.readAllStandardOutput());
        ASSERT_FALSE(out.isEmpty());
        EXPECT_TRUE(out.takeFirst().contains(" samples over ")) << err.constData();
        EXPECT_EQ(out, file);

        // Start, the two edges of the step once each, stop (a gap on a busy machine aside).
        std::vector<Event> events;
        for (const Event& e : Events(file)) {
            if (e.kind != "gap")
                events.push_back(e);
        }
        ASSERT_EQ(events.size(), 4u) << file.join('|').constData();
        EXPECT_EQ(events[0].kind, "start");
        EXPECT_EQ(events[1].kind, "weight>1500");
        EXPECT_EQ(events[2].kind, "weight<500");
        EXPECT_EQ(events[3].kind, "stop");
        EXPECT_GT(events[1].value.toDouble(), 1500);
        EXPECT_LT(events[2].value.toDouble(), 500);
        EXPECT_NEAR(events[2].time - events[1].time, StepSeconds, 0.25);
        const double fired[] = {events[1].time, events[2].time};

        const std::vector<Sample> samples = Samples(run->dir + "/run.log");
        ASSERT_FALSE(samples.empty());
        if (!capturing) {
            // Every sample: 50 a second, none missing around the steps.
            EXPECT_GT(samples.size(), 250u);
            for (std::size_t i = 1; i < samples.size(); ++i)
                EXPECT_LT(samples[i].time - samples[i - 1].time, 0.25) << samples[i].time;
            for (const double t : fired) {
                EXPECT_LT(samples.front().time, t - 1);
                EXPECT_GT(samples.back().time, t + 1);
            }
            continue;
        }
        // Only the half second before and after each firing, both windows whole. Times in the
        // file have two decimals, and replies read in one piece are spread a little.
        constexpr double Slack = 0.03;
        for (const double t : fired) {
            std::vector<Sample> window;
            for (const Sample& s : samples) {
                if (s.time >= t - 0.5 - Slack && s.time <= t + 0.5 + Slack)
                    window.push_back(s);
            }
            ASSERT_GT(window.size(), 35u) << t;
            EXPECT_LT(window.front().time, t - 0.5 + 0.1) << t;
            EXPECT_GT(window.back().time, t + 0.5 - 0.1) << t;
        }
        for (const Sample& s : samples) {
            const bool inAWindow = std::any_of(std::begin(fired), std::end(fired), [&](double t) {
                return s.time >= t - 0.5 - Slack && s.time <= t + 0.5 + Slack;
            });
            EXPECT_TRUE(inAWindow) << s.time;
        }
    }
}

TEST(TriggeredLog, TriggerOptionsItCannotUseAreUsageErrors)
{
    const std::pair<QStringList, const char*> cases[] = {
        {{"--trigger", "weight>"}, "--trigger weight>: no number after \">\""},
        {{"--trigger", "weight>abc"}, "--trigger weight>abc: \"abc\" is not a number"},
        {{"--trigger", "speed>5"}, "--trigger speed>5: expected weight>N, weight<N, rate>N, motion"},
        {{"--trigger", "motion", "--trigger", "ch9"}, "--trigger ch9: no channel 9"},
        {{"--trigger", "ch3"},
         "--trigger ch3: digital channel 3 logs nothing; give it a signal with --channel 3="},
        {{"--capture"}, "--capture needs a --trigger"},
        {{"--trigger", "motion", "--pre", "2"}, "--pre needs --capture"},
        {{"--trigger", "motion", "--capture", "--post", "601"}, "--post: expected a number from 0 to 600"},
        {{"--trigger", "motion", "--capture", "--pre=-1"}, "--pre: expected a number from 0 to 600"},
    };
    const QString dir = kxtest::tempDir();
    for (const auto& [arguments, named] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const kxtest::ViewerRun run = kxtest::runViewer(
            QStringList{"--connect", "tcp:127.0.0.1:1", "--log", dir + "/x.log", "--duration", "1"} +
            arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.trimmed().split('\n').last().startsWith(QLatin1String(named)))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir + "/x.log"));
    }
    // A channel trigger for a channel that logs a signal is taken.
    const kxtest::ViewerRun run =
        kxtest::runViewer({"--connect", "tcp:127.0.0.1:1", "--log", dir + "/x.log", "--duration", "1",
                           "--trigger", "ch3", "--channel", "3=Zero"});
    EXPECT_EQ(run.code, 1) << run.err.toStdString(); // nothing listens on port 1
}

// The events file is written as the events come: a run killed on the way keeps them.
TEST(TriggeredLog, ARunKilledOnTheWayKeepsItsEventsUpToThen)
{
    kxsim::SimOptions o;
    o.tcpPort = 0;
    o.udpPort = -1;
    o.loadScript = StepScript;
    kxsim::Simulator sim(o);
    QString error;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    const QString dir = kxtest::tempDir();
    QProcess viewer;
    kxtest::startViewer(viewer, {"--connect", QStringLiteral("tcp:127.0.0.1:%1").arg(sim.tcpPort()), "--log",
                                 dir + "/run.log", "--duration", "60", "--trigger", "weight>1500"});
    const QString events = dir + "/run.log.events";
    ASSERT_TRUE(kxtest::waitUntil([&] { return Lines(Read(events)).size() >= 2; }, 20000));
    ::kill(static_cast<pid_t>(viewer.processId()), SIGKILL);
    ASSERT_TRUE(kxtest::waitUntil([&] { return viewer.state() == QProcess::NotRunning; }, 10000));
    const QList<QByteArray> lines = Lines(Read(events));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "0.000,start,");
    EXPECT_TRUE(lines[1].contains(",weight>1500,")) << lines[1].constData();
}
