// Saves killed at random moments: a writer (tests/e2e/save_writer.cpp, the program's own save
// code) saves one kind of file over and over and is killed with SIGKILL after a random delay,
// 100 times a kind. Each time the file must be the old version whole or the new one complete;
// the only other file a kill may leave is the target's one temporary "<target>.saving", which
// the next save takes over, so nothing accumulates.
#include "TestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace
{

// Drives a separate save program and compares the target file with two reference contents.
// SaveOnce runs that program to its end to make version 0 and version 1; in "serve" mode it stays
// up, and ReadLine takes its answers. A "go" line is answered by the number of a saving process,
// and once that process is killed, by "reaped 9". The order go, pid, kill, reaped, read the file
// must hold, since each answer is read from the same stream. The second test lets two such
// programs save one target while it keeps reading it.
constexpr int Kills = 100;
constexpr int MaxDelayUs = 12000; // a few saves' time: the kill lands anywhere in one

const QString Writer = QStringLiteral(KX_BIN_DIR "/kx_save_writer");

// A file that cannot be opened gives a 9-byte marker in place of its contents, so a vanished
// target fails the comparison with both versions and is not mistaken for an empty file.
QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Blocks until the program ends; one that cannot be started or crashes gives a negative result, so
// it counts as a failed save just as a non-zero exit does.
bool SaveOnce(const QString& kind, const QString& file, int version)
{
    return QProcess::execute(Writer, {kind, file, "once", QString::number(version)}) == 0;
}

// Waits until a whole line is there, at most 5 s for each further piece of output. A timeout or an
// ended process gives an empty line, which the callers' checks reject; trimming drops the line end
// so that "reaped 9" compares equal.
QByteArray ReadLine(QProcess& p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(5000))
            return {};
    return p.readLine().trimmed();
}

struct TKind {
    const char* kind;
    const char* fileName;
    bool startsFromDefaultConfig; // the configuration is saved over the delivered one
};

// Must stay in the namespace of TKind, where googletest looks it up to print a parameter.
void PrintTo(const TKind& c, std::ostream* os)
{
    *os << c.kind;
}

class KilledSaves : public ::testing::TestWithParam<TKind>
{
};

// The target is carried from one round to the next, so the old version in a round is whatever the
// previous kill left, and a leftover temporary file is there when the next save starts.
TEST_P(KilledSaves, LeaveTheOldFileOrTheNewOneAndNoTemporaryFile)
{
    const TKind& k = GetParam();
    const QString dir = kxtest::tempDir();
    // The references are made in a folder of their own, because the listing of the target's folder
    // is compared with an exact list of names.
    const QString refs = kxtest::tempDir();
    const QString target = dir + "/" + k.fileName;
    QByteArray version[2];
    for (int v : {0, 1}) {
        const QString ref = refs + "/" + QString::number(v) + k.fileName;
        if (k.startsFromDefaultConfig) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KX_BIN_DIR "/vKX7300.ini"), ref));
        }
        ASSERT_TRUE(SaveOnce(k.kind, ref, v));
        version[v] = FileBytes(ref);
    }
    ASSERT_NE(version[0], version[1]);
    // Comes before the first save because QFile::copy does not overwrite an existing file.
    if (k.startsFromDefaultConfig) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KX_BIN_DIR "/vKX7300.ini"), target));
    }
    // Without a complete version 0 in place, a kill before the first save ends could find no file
    // at all.
    ASSERT_TRUE(SaveOnce(k.kind, target, 0));

    QProcess writer;
    // Keeps error output out of the stream that ReadLine reads its answers from.
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(Writer, {k.kind, target, "serve"});
    ASSERT_TRUE(writer.waitForStarted());
    std::mt19937 rng(std::random_device{}());
    const QStringList alone{k.fileName};
    const QStringList withTemporary{k.fileName, QString(k.fileName) + ".saving"};
    // Hidden files are listed too, and sorting by name puts "scale.qis" before "scale.qis.saving",
    // the order withTemporary expects.
    const auto inFolder = [&] {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    };
    int seen[2] = {0, 0};
    int temporaryLeft = 0;
    for (int i = 0; i < Kills; ++i) {
        writer.write("go\n");
        const QByteArray pid = ReadLine(writer);
        ASSERT_TRUE(pid.startsWith("pid ")) << pid.constData();
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(0, MaxDelayUs)(rng)));
        // "pid 4711" without its first four characters is 4711; a result of 0 shows that the
        // process still existed.
        ASSERT_EQ(::kill(pid.mid(4).toInt(), SIGKILL), 0);
        ASSERT_EQ(ReadLine(writer), "reaped 9") << "the writer died of the kill, not of a failed save";

        const QByteArray now = FileBytes(target);
        ASSERT_TRUE(now == version[0] || now == version[1])
            << "kill " << i << ": a torn file of " << now.size() << " bytes";
        // The comparison is the index: false counts for version 0, true for version 1.
        ++seen[now == version[1]];
        const QStringList left = inFolder();
        ASSERT_TRUE(left == alone || left == withTemporary)
            << "kill " << i << " left " << left.join(", ").toStdString();
        temporaryLeft += left == withTemporary;
    }
    writer.closeWriteChannel();
    EXPECT_TRUE(writer.waitForFinished());
    ASSERT_TRUE(SaveOnce(k.kind, target, 1));
    EXPECT_EQ(FileBytes(target), version[1]);
    EXPECT_EQ(inFolder(), alone) << "the next save takes the temporary file over";
    // The counts are printed and not checked, since random delays promise no particular split.
    std::printf("%s: %d kills: version 0 %d times, version 1 %d times, temporary left %d times\n", k.kind,
                Kills, seen[0], seen[1], temporaryLeft);
}

// Two programs saving the same file at once take turns: neither writes into the other's copy.
TEST(ConcurrentSaves, NeverMixTwoWritersCopies)
{
    const QString dir = kxtest::tempDir();
    const QString target = dir + "/scale.qis";
    QByteArray version[2];
    for (int v : {0, 1}) {
        // Both references are saved over the target itself, so it holds version 1 whole when the
        // two writers start.
        ASSERT_TRUE(SaveOnce("settings", target, v));
        version[v] = FileBytes(target);
    }
    QProcess writers[2];
    QByteArray pids[2];
    for (int w : {0, 1}) {
        writers[w].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writers[w].start(Writer, {"settings", target, "serve"});
        ASSERT_TRUE(writers[w].waitForStarted());
        writers[w].write("go\n");
        pids[w] = ReadLine(writers[w]);
        ASSERT_TRUE(pids[w].startsWith("pid ")) << pids[w].constData();
    }
    QElapsedTimer t;
    t.start();
    int reads = 0;
    while (t.elapsed() < 300) {
        const QByteArray now = FileBytes(target);
        ASSERT_TRUE(now == version[0] || now == version[1]) << "a mixed file of " << now.size() << " bytes";
        ++reads;
    }
    for (int w : {0, 1}) {
        ::kill(pids[w].mid(4).toInt(), SIGKILL);
        EXPECT_EQ(ReadLine(writers[w]), "reaped 9") << "a save failed while the other one ran";
        writers[w].closeWriteChannel();
        writers[w].waitForFinished();
    }
    // Guards against a pass that rests on hardly any reads.
    EXPECT_GT(reads, 10);
}

// The kind becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, KilledSaves,
                         ::testing::Values(TKind{"config", "vKX7300.ini", true},
                                           TKind{"settings", "scale.qis", false},
                                           TKind{"calibration", "scale.cal", false},
                                           TKind{"log", "weights.log", false},
                                           TKind{"report", "report.txt", false}),
                         [](const ::testing::TestParamInfo<TKind>& info) { return info.param.kind; });

} // namespace
