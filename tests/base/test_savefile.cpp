// Saving over what is already at the target's path: a symbolic link is saved through and
// stays a link; a folder, a pipe or a device is refused and left as it was.
#include "SaveFile.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

QByteArray Bytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Put(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What is in the folder besides the files the test made itself: a save may leave nothing.
QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

TEST(SaveFile, ALinkIsSavedThroughAndStaysALink)
{
    const QString dir = kxtest::tempDir();
    QDir().mkpath(dir + "/real");
    Put(dir + "/real/scale.qis", "old");
    const struct {
        const char* link;
        QString pointsTo;
        QString file; // the file the save must land in
    } cases[] = {
        {"relative.qis", "real/scale.qis", dir + "/real/scale.qis"},
        {"absolute.qis", dir + "/real/scale.qis", dir + "/real/scale.qis"},
        {"chain.qis", "relative.qis", dir + "/real/scale.qis"},
        {"dangling.qis", "real/new.qis", dir + "/real/new.qis"},
    };
    for (const auto& c : cases) {
        const QString link = dir + "/" + c.link;
        ASSERT_TRUE(QFile::link(c.pointsTo, link));
        QString error;
        ASSERT_TRUE(kx::WriteFileReplacing(link, QByteArray("new ") + c.link, &error))
            << c.link << ": " << error.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << c.link;
        EXPECT_EQ(Bytes(c.file), QByteArray("new ") + c.link);
    }
    EXPECT_EQ(Entries(dir + "/real"), QStringList({"new.qis", "scale.qis"}));
}

TEST(SaveFile, RefusesAFolderAPipeADeviceAndALinkLoop)
{
    const QString dir = kxtest::tempDir();
    ASSERT_TRUE(QDir().mkpath(dir + "/folder.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.log").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/null", dir + "/device.log"));
    ASSERT_TRUE(QFile::link("loop.log", dir + "/loop.log"));
    const QStringList before = Entries(dir);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"folder.log", "is a folder"},
        {"pipe.log", "not a regular file"},
        {"device.log", "not a regular file"},
        {"loop.log", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(kx::WriteFileReplacing(dir + "/" + c.name, "bytes", &error)) << c.name;
        EXPECT_TRUE(error.contains(c.reason)) << c.name << ": " << error.toStdString();
    }
    EXPECT_EQ(Entries(dir), before);
    EXPECT_TRUE(QFileInfo(dir + "/folder.log").isDir());
    struct stat st = {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir + "/pipe.log").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFile::symLinkTarget(dir + "/device.log"), "/dev/null");
}

TEST(SaveFile, ALeftoverTemporaryThatIsALinkIsNotWrittenThrough)
{
    const QString dir = kxtest::tempDir();
    Put(dir + "/elsewhere", "untouched");
    ASSERT_TRUE(QFile::link(dir + "/elsewhere", kx::SavingName(dir + "/scale.cal")));
    ASSERT_TRUE(kx::WriteFileReplacing(dir + "/scale.cal", "saved"));
    EXPECT_EQ(Bytes(dir + "/scale.cal"), "saved");
    EXPECT_FALSE(QFileInfo(dir + "/scale.cal").isSymLink());
    EXPECT_EQ(Bytes(dir + "/elsewhere"), "untouched");
    EXPECT_EQ(Entries(dir), QStringList({"elsewhere", "scale.cal"}));
}

} // namespace

// Written piece by piece: the pieces make the file; a producer that gives up half-way leaves
// the old file whole and nothing beside it.
TEST(SaveFile, ContentInPiecesLandsWholeOrNotAtAll)
{
    const QString dir = kxtest::tempDir();
    const QString target = dir + "/long.log";
    Put(target, "old");
    QString error;
    ASSERT_TRUE(kx::WriteFileReplacingWith(
        target, [](const kx::TChunkWriter& write) { return write("one ", 4) && write("two", 3); }, &error))
        << error.toStdString();
    EXPECT_EQ(Bytes(target), "one two");
    EXPECT_FALSE(kx::WriteFileReplacingWith(
        target, [](const kx::TChunkWriter& write) { return write("three", 5) && false; }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Bytes(target), "one two");
    EXPECT_EQ(Entries(dir), QStringList({"long.log"}));
}
