// The store on disk, the recording that keeps a log through a crash, its recovery in the window
// and with --recover, and the summary the chart draws from.
#include "FrmMain.h"
#include "LogDialog.h"
#include "LogFile.h"
#include "LogPage.h"
#include "Recording.h"
#include "SampleStore.h"
#include "SampleView.h"
#include "ScriptedDialogs.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "ViewerError.h"
#include "ViewerProcess.h"
#include "dmViewer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <random>

namespace
{

// Temporary files of the stores in folder, for the test's lifetime.
struct SpillInto {
    explicit SpillInto(const QString& folder) { TSampleStore::SpillFolder = folder; }
    ~SpillInto() { TSampleStore::SpillFolder.clear(); }
};

void ExpectSame(const TSampleStore& a, const TSampleStore& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (std::size_t i = 0; i < a.Count(); ++i) {
        ASSERT_EQ(a.Time(i), b.Time(i)) << i;
        ASSERT_EQ(a.Weight(i), b.Weight(i)) << i;
        ASSERT_EQ(a.States(i), b.States(i)) << i;
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TLogEvent Event(double time, TEventKind kind, const QByteArray& trigger = {},
                std::optional<double> value = {})
{
    TLogEvent e;
    e.Time = time;
    e.Kind = kind;
    e.Trigger = trigger;
    e.Value = value;
    return e;
}

// A recording of n samples, left behind as a crashed program leaves it: the header rewritten
// once (the comment changed on the way), the samples and the events (the start, a trigger
// firing after the first sync) synced.
struct MadeRecording {
    QTemporaryDir dir;
    QString path;
    TLogChart chart;
    std::size_t n;

    explicit MadeRecording(std::size_t samples = 3000) : n(samples)
    {
        chart.Title = "Run 7";
        chart.UnitsName = "kg";
        chart.Channels[0].SetSignal(1);
        chart.Channels[4].SetSignal(7);
        chart.Store.WeightDecimals = 2;
        TRecorder recorder(dir.filePath("recordings"));
        QString why;
        EXPECT_TRUE(recorder.Begin(chart, &why)) << why.toStdString();
        path = recorder.Path();
        chart.Events.Add(Event(0, ekStart));
        for (std::size_t i = 0; i < n; ++i) {
            chart.Store.Add(static_cast<double>(i) * 0.01, std::sin(static_cast<double>(i)) * 100,
                            static_cast<quint8>(i % 3 == 0 ? 0x11 : 0));
            if (i == n / 2) {
                chart.Title = "Run 7b";
                EXPECT_TRUE(recorder.Sync(chart, &why)) << why.toStdString();
                chart.Events.Add(Event(static_cast<double>(i) * 0.01, ekTrigger, "weight>50", 84.15));
            }
        }
        EXPECT_TRUE(recorder.Sync(chart, &why));
        // The recorder goes without ending the recording: the file stays, as after a crash.
    }
};

} // namespace

// The same samples, appended in runs of equal time stamps (spread back as they arrive), some
// inserted out of order into the part already written, read back from memory and from disk.
TEST(SampleStore, OnDiskItHoldsWhatMemoryHoldsAndItsSummaryBracketsEveryBlock)
{
    QTemporaryDir dir;
    TSampleStore memory;
    auto disk = std::make_unique<TSampleStore>();
    disk->SpillSamples = 1000; // on disk almost at once
    {
        SpillInto spill(dir.path());
        std::mt19937 random(3);
        double t = 0;
        for (int i = 0; i < 120'000; ++i) {
            if (i % 4 != 0)
                t += 0.001 * (1 + random() % 3);
            const double w = static_cast<double>(random() % 2001) - 1000;
            const auto states = static_cast<quint8>(random());
            // Now and then one sample from earlier on, landing inside the written part.
            const double at = (i % 9973 == 0 && i > 0) ? t * 0.3 : t;
            for (TSampleStore* s : {&memory, disk.get()}) {
                if (at == t && !s->Empty() && t > s->Time(s->Count() - 1))
                    s->SpreadEqualTimes();
                s->Add(at, w, states);
            }
            if (i % 5000 == 0)
                disk->Flush(false);
        }
        EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() > 1);
    }
    ExpectSame(memory, *disk);
    for (std::size_t i = 1; i < disk->Count(); ++i)
        ASSERT_LE(disk->Time(i - 1), disk->Time(i));

    for (const double t : {-1.0, 0.0, 0.0015, 17.25, disk->Time(disk->Count() / 2), 1e9}) {
        EXPECT_EQ(disk->LowerBound(t), memory.LowerBound(t));
        EXPECT_EQ(disk->UpperBound(t), memory.UpperBound(t));
        std::size_t expected = 0;
        while (expected < disk->Count() && disk->Time(expected) < t)
            ++expected;
        EXPECT_EQ(disk->LowerBound(t), expected) << t;
    }
    for (int level = 0; level < TSampleStore::SummaryLevels; ++level) {
        const std::size_t size = TSampleStore::BlockSamples(level);
        ASSERT_EQ(disk->BlockCount(level), (disk->Count() + size - 1) / size);
        for (std::size_t k = 0; k < disk->BlockCount(level); k += 7) {
            const TSampleBlock& b = disk->Block(level, k);
            double low = 1e300, high = -1e300;
            quint8 on = 0, off = 0;
            for (std::size_t i = k * size; i < std::min(disk->Count(), (k + 1) * size); ++i) {
                low = std::min(low, disk->Weight(i));
                high = std::max(high, disk->Weight(i));
                on |= disk->States(i);
                off |= static_cast<quint8>(~disk->States(i));
            }
            ASSERT_EQ(b.First, disk->Time(k * size));
            ASSERT_EQ(b.Min, low);
            ASSERT_EQ(b.Max, high);
            ASSERT_EQ(b.On, on);
            ASSERT_EQ(b.Off, off);
        }
    }
}

// A log longer than a store keeps in memory is saved in pieces and opens onto disk, sample for
// sample.
TEST(SampleStore, ALogLongerThanTheMemoryPartSavesAndOpensWhole)
{
    QTemporaryDir dir;
    SpillInto spill(dir.path());
    TLogChart chart;
    chart.Channels[2].SetSignal(4);
    chart.Store.WeightDecimals = 2;
    const std::size_t n = (std::size_t(1) << 20) + 5000;
    for (std::size_t i = 0; i < n; ++i)
        chart.Store.Add(static_cast<double>(i) / 100, static_cast<double>(i % 7919) / 4, i % 5 ? 4 : 0);
    const QString path = dir.filePath("long.log");
    LogFile::SaveLogFile(path, chart);
    TLogChart back;
    LogFile::OpenLogFile(path, back);
    ASSERT_EQ(back.Store.Count(), n);
    for (std::size_t i = 0; i < n; i += 4999) {
        ASSERT_DOUBLE_EQ(back.Store.Time(i), chart.Store.Time(i));
        ASSERT_DOUBLE_EQ(back.Store.Weight(i), chart.Store.Weight(i));
        ASSERT_EQ(back.Store.States(i), chart.Store.States(i));
    }
}

// A view of many samples per pixel column keeps every column's extremes, from the summary or
// from the samples, at the column of their time.
TEST(SampleStore, AViewKeepsEachColumnsExtremesAtAnyZoom)
{
    TSampleStore store;
    for (int i = 0; i < 2'000'000; ++i)
        store.Add(i * 0.001, i == 1'234'567 ? 500.0 : (i % 2 ? 1.0 : -1.0), 0);
    struct Case {
        double t0, t1, width;
        int level; // expected summary level, -1 for the samples
    };
    for (const Case c : {Case{0, 2000, 10, 2}, Case{0, 2000, 100, 1}, Case{0, 2000, 1000, 0},
                         Case{1000, 1400, 1000, -1}, Case{1234, 1235, 1000, -1}}) {
        const TSampleView view = ViewOf(store, c.t0, c.t1, 0, c.width / (c.t1 - c.t0));
        EXPECT_EQ(view.Level, c.level) << c.t0;
        double top = -1e300;
        std::size_t topColumn = 0;
        if (view.Raw) {
            for (const TStoredSample& s : view.Samples)
                top = std::max(top, s.Weight);
        } else {
            for (std::size_t i = 0; i < view.Columns.size(); ++i) {
                if (view.Columns[i].Used && view.Columns[i].Max > top) {
                    top = view.Columns[i].Max;
                    topColumn = i;
                }
            }
            const double spikeColumn = std::floor((1234.567 - c.t0) * c.width / (c.t1 - c.t0));
            EXPECT_NEAR(static_cast<double>(topColumn), spikeColumn, 1) << c.t0;
        }
        EXPECT_EQ(top, 500.0) << c.t0;
    }
}

// Cut anywhere, damaged as a power cut or a stray write leaves it: every whole sample before the
// damage comes back, and the newest whole header.
TEST(Recording, ACutOrDamagedRecordingGivesBackEveryWholeSampleBeforeTheDamage)
{
    MadeRecording made;
    const QByteArray whole = ReadAll(made.path);
    ASSERT_EQ(whole.size(), Recording::DataOffset + static_cast<qint64>(made.n) * TSampleStore::RecordBytes);
    const QString copy = made.dir.filePath("copy.kxrec");

    std::vector<qsizetype> cuts{
        0, 100, 4095, 4096 + 10, 8191, 8192, 8192 + 16, 8192 + 17 * 1000 + 5, whole.size()};
    std::mt19937 random(11);
    for (int i = 0; i < 40; ++i)
        cuts.push_back(static_cast<qsizetype>(random() % static_cast<quint32>(whole.size() + 1)));
    for (const qsizetype cut : cuts) {
        WriteAll(copy, whole.left(cut));
        TLogChart back;
        if (cut < Recording::SlotBytes) {
            EXPECT_THROW(Recording::Load(copy, back), kx::ViewerError) << cut;
            continue;
        }
        const Recording::TLoaded loaded = Recording::Load(copy, back);
        const qint64 records = std::max<qint64>(0, cut - Recording::DataOffset);
        ASSERT_EQ(loaded.Samples, static_cast<std::size_t>(records / TSampleStore::RecordBytes)) << cut;
        EXPECT_EQ(loaded.TornBytes, records % TSampleStore::RecordBytes);
        EXPECT_EQ(loaded.Skipped, 0u);
        // Until the second slot is whole, the first one's header: the comment before the change.
        EXPECT_EQ(back.Title, cut < Recording::DataOffset ? "Run 7" : "Run 7b") << cut;
        EXPECT_EQ(back.Channels[4].Signal(), 7);
        for (std::size_t i = 0; i < loaded.Samples; i += 97) {
            ASSERT_EQ(back.Store.Time(i), made.chart.Store.Time(i));
            ASSERT_EQ(back.Store.Weight(i), made.chart.Store.Weight(i));
            ASSERT_EQ(back.Store.States(i), made.chart.Store.States(i));
        }
    }

    struct Damage {
        const char* what;
        qsizetype at, length;
        char fill;
        std::size_t samples;
        const char* title;
    };
    const qsizetype record = TSampleStore::RecordBytes;
    const Damage damages[] = {
        {"newer header slot scribbled", 4096 + 20, 30, 'x', made.n, "Run 7"},
        {"zeros over the last 100 records", whole.size() - 100 * record, 100 * record, '\0', made.n - 100,
         "Run 7b"},
        {"garbage over 11 records mid-way", 8192 + 500 * record, 11 * record, '\xff', made.n - 11, "Run 7b"},
    };
    for (const Damage& d : damages) {
        QByteArray bytes = whole;
        bytes.replace(d.at, d.length, QByteArray(d.length, d.fill));
        WriteAll(copy, bytes);
        TLogChart back;
        const Recording::TLoaded loaded = Recording::Load(copy, back);
        EXPECT_EQ(loaded.Samples, d.samples) << d.what;
        EXPECT_EQ(loaded.Samples + loaded.Skipped, made.n) << d.what;
        EXPECT_EQ(back.Title, d.title) << d.what;
    }
    QByteArray noise(whole.size(), '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    WriteAll(copy, noise);
    TLogChart back;
    EXPECT_THROW(Recording::Load(copy, back), kx::ViewerError);
}

TEST(Recording, RecoverOnTheCommandLineWritesTheLogFileOrListsWhatIsUnfinished)
{
    MadeRecording made(500);
    // Torn in its last record, as a killed program leaves it.
    const QByteArray whole = ReadAll(made.path);
    const QString cut = made.dir.filePath("cut.kxrec");
    WriteAll(cut, whole.left(whole.size() - 5));
    TLogChart expected;
    Recording::Load(cut, expected);
    ASSERT_EQ(expected.Store.Count(), 499u);
    const QByteArray text = LogFile::WriteLogFile(expected);
    ASSERT_TRUE(text.startsWith("Run 7b\r\n1,0,0,0,7,0,0,0,\r\n0.00,0.00,1,,,,1,,,\r\n"))
        << text.left(60).data();

    const QByteArray events = ReadAll(made.path + ".events");
    ASSERT_EQ(events, made.chart.Events.Write());
    ASSERT_EQ(made.chart.Events.Count(), 2u);
    WriteAll(cut + ".events", events);

    const QString out = made.dir.filePath("out.log");
    kxtest::ViewerRun run = kxtest::runViewer({"--recover", cut, out});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(ReadAll(out), text);
    EXPECT_EQ(ReadAll(out + ".events"), events);
    EXPECT_TRUE(run.err.contains("499 samples recovered")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("cut short (12 bytes)")) << run.err.toStdString();
    run = kxtest::runViewer({"--recover", cut});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.toLatin1(), text);
    EXPECT_TRUE(run.err.contains("its 2 events are left out on standard output")) << run.err.toStdString();

    // Events that cannot be read cost no sample.
    const QString noEvents = made.dir.filePath("noevents.kxrec");
    WriteAll(noEvents, whole);
    ASSERT_TRUE(QDir().mkpath(noEvents + ".events"));
    run = kxtest::runViewer({"--recover", noEvents, out});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("500 samples recovered")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("its events could not be read")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out + ".events"));

    EXPECT_EQ(kxtest::runViewer({"--recover", made.dir.filePath("none.kxrec")}).code, 1);
    EXPECT_EQ(kxtest::runViewer({"--recover", cut, out, "more"}).code, 2);

    // Listed from the recordings folder beside the run's configuration.
    run = kxtest::runViewer({"--config", made.dir.filePath("none.ini"), "--recover"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QDir::toNativeSeparators(made.path) + "\t")) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("\t500\n")) << run.out.toStdString();
}

// The events beside a recording follow the list at every sync: new ones appended, the whole
// list again after a clear or an event put before those written.
TEST(Recording, TheEventsBesideFollowTheListAsItChanges)
{
    QTemporaryDir dir;
    TLogChart chart;
    TRecorder recorder(dir.filePath("recordings"));
    QString why;
    ASSERT_TRUE(recorder.Begin(chart, &why)) << why.toStdString();
    const QString events = recorder.Path() + ".events";
    const auto syncedAs = [&](const char* expected) {
        EXPECT_TRUE(recorder.Sync(chart, &why)) << why.toStdString();
        EXPECT_EQ(ReadAll(events), QByteArray(expected));
    };
    chart.Events.Add(Event(0, ekStart));
    syncedAs("0.000,start,\r\n");
    chart.Events.Add(Event(2, ekGap, {}, 1.5));
    syncedAs("0.000,start,\r\n2.000,gap,1.50\r\n");
    chart.Events.Add(Event(1, ekTrigger, "motion"));
    syncedAs("0.000,start,\r\n1.000,motion,\r\n2.000,gap,1.50\r\n");
    chart.Events.Clear();
    chart.Events.Add(Event(3, ekClear));
    syncedAs("3.000,clear,\r\n");
    recorder.End(chart);
    EXPECT_FALSE(QFile::exists(events));
}

// The window offers what an earlier run left unsaved; No keeps it for the next start, Yes opens
// it on the Log page and goes on recording it until it is saved.
TEST(Recording, TheWindowOffersAnUnsavedRecordingAndSavingEndsIt)
{
    MadeRecording made(2000);
    const QString config = made.dir.filePath("vKX7300.ini");
    WriteAll(config, "[Options]\r\nFirstRun=0\r\n");
    const QString folder = made.dir.filePath("recordings");
    const QString question =
        QStringLiteral("A log recorded on %1 was not saved. Open it?")
            .arg(QLocale().toString(Recording::ReadHeader(made.path)->Start.toLocalTime(),
                                    QLocale::ShortFormat));
    {
        kxtest::ScriptedDialogs dialogs;
        dialogs.answers = {false};
        TdatViewer dat(config);
        TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
        window.show();
        ASSERT_TRUE(kxtest::waitUntil([&] { return !dialogs.shown.empty(); }));
        EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Question), QStringList{question});
        EXPECT_TRUE(window.LogPage().Model().Store.Empty());
    }
    ASSERT_TRUE(QFile::exists(made.path));

    kxtest::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    TdatViewer dat(config);
    TFrmMain window(dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    window.show();
    TLogPage& page = window.LogPage();
    ASSERT_TRUE(kxtest::waitUntil([&] { return page.Model().Store.Count() == made.n; }));
    EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Question), QStringList{question});
    EXPECT_EQ(page.Model().Title, "Run 7b");
    EXPECT_EQ(page.LogDialog().GetSignal(4), 7);
    EXPECT_DOUBLE_EQ(page.Model().TimeAxis.Max, made.chart.Store.Time(made.n - 1));
    // Recorded afresh: the old file has gone, a new one holds the same log.
    ASSERT_TRUE(page.Recorder()->Active());
    const QString again = page.Recorder()->Path();
    EXPECT_FALSE(QFile::exists(made.path));
    EXPECT_EQ(QDir(folder).entryList({"*.kxrec"}), QStringList{QFileInfo(again).fileName()});
    TLogChart reread;
    EXPECT_EQ(Recording::Load(again, reread).Samples, made.n);
    // The events came back with the samples and are recorded beside the new file.
    EXPECT_EQ(page.Model().Events.Write(), made.chart.Events.Write());
    EXPECT_EQ(ReadAll(again + ".events"), made.chart.Events.Write());
    EXPECT_FALSE(QFile::exists(made.path + ".events"));

    const QString saved = made.dir.filePath("saved.log");
    page.SaveLogFile(saved);
    EXPECT_EQ(ReadAll(saved), LogFile::WriteLogFile(made.chart));
    EXPECT_EQ(ReadAll(saved + ".events"), made.chart.Events.Write());
    EXPECT_FALSE(page.Recorder()->Active());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty())
        << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
    // The chart still shows the log it no longer records.
    EXPECT_EQ(page.Model().Store.Count(), made.n);
    EXPECT_EQ(page.Model().Store.Weight(made.n - 1), made.chart.Store.Weight(made.n - 1));
}

// Killed at random moments while it logs 2000 samples a second through the real link, a logger
// leaves a recording that holds every sample up to at most a second before the kill.
TEST(Recording, AKilledLoggerLosesAtMostTheLastSecond)
{
    kxsim::SimOptions options;
    options.tcpPort = 0;
    options.udpPort = -1;
    options.rateHz = 2000;
    kxsim::Simulator sim(options);
    QString error;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (int run = 0; run < 3; ++run) {
        QTemporaryDir dir;
        QProcess writer;
        writer.start(QStringLiteral(KX_BIN_DIR "/kx_record_writer"),
                     {dir.path(), QString::number(sim.tcpPort())});
        ASSERT_TRUE(writer.waitForStarted());
        std::size_t count = 0;
        double last = -1; // the newest sample the logger had when it last told
        const auto take = [&] {
            while (writer.canReadLine()) {
                const QList<QByteArray> f = writer.readLine().trimmed().split(' ');
                count = f.value(0).toULongLong();
                last = f.value(1).toDouble();
            }
        };
        const int killAfterMs = 1200 + static_cast<int>(random() % 2500);
        QElapsedTimer running;
        ASSERT_TRUE(kxtest::waitUntil(
            [&] {
                take();
                if (count == 0)
                    running.start();
                return count > 0 && running.elapsed() >= killAfterMs;
            },
            20000))
            << "seed " << seed;
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        writer.waitForFinished();
        take();
        const QStringList files = QDir(dir.path()).entryList({"*.kxrec"});
        ASSERT_EQ(files.size(), 1);
        TLogChart back;
        const Recording::TLoaded loaded = Recording::Load(dir.filePath(files.first()), back);
        ASSERT_GT(loaded.Samples, 0u) << "seed " << seed;
        EXPECT_EQ(loaded.Skipped, 0u);
        EXPECT_GE(back.Store.Time(loaded.Samples - 1), last - 1.0)
            << "seed " << seed << ", " << loaded.Samples << " of " << count << " samples";
        EXPECT_EQ(back.Channels[0].Signal(), 1);
    }
}
