// The settings file: what Save writes, what Open reads back whatever the line ends, and a
// failed save that leaves the old file whole.
#include "Printers.h"
#include "SettingsFile.h"
#include "SettingsRecord.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// A file that cannot be opened reads as empty bytes, so a test comparing with expected content
// fails on the comparison rather than here.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT needs a void function and ends only this helper, so the calling test goes on after a
// failed open. The bytes reach the disk when f is destroyed at the return, which lets a caller
// read the path straight away.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SettingsFile, NewRecordRoundTripsAsItsCommandLines)
{
    const QString path = kxtest::tempDir() + "/new.qis";
    const TdataM90 record;
    SettingsFile::Write(path, record.GetCommands());
    const QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith("IDN\"\"\r\nADR0\r\nIAD1,4000,0,1,0,0\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // One line end for each of the 51 commands of a new record, the last one included.
    EXPECT_EQ(bytes.count("\r\n"), 51);
    EXPECT_FALSE(bytes.contains(';'));

    TdataM90 opened;
    opened.Units = 0; // changed, so the file must bring it back
    opened.ApplyLines(SettingsFile::Read(path));
    EXPECT_EQ(opened.GetCommands(), record.GetCommands());
}

TEST(SettingsFile, EveryLineEndReadsTheSame)
{
    TdataM90 source;
    source.Units = 3;
    source.FullScale1 = 12345;
    source.Buzzer = 1;
    const QList<QByteArray> lines = source.GetCommands();
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // The line end is traced as hex, such as 0d0a, because the raw control characters would
        // not show in a failure message.
        SCOPED_TRACE(QByteArray(end).toHex().constData());
        QByteArray text = lines.join(end); // the last line without its end
        const QString path = kxtest::tempDir() + "/ends.qis";
        WriteBytes(path, text);
        TdataM90 opened;
        opened.ApplyLines(SettingsFile::Read(path));
        EXPECT_EQ(opened.GetCommands(), lines);
    }
    // CR LF counts as one end, an empty line between two ends stays as an empty entry, and the end
    // after C adds no entry of its own.
    EXPECT_EQ(SettingsFile::SplitLines("A\r\n\r\nB\rC\n"), (QList<QByteArray>{"A", "", "B", "C"}));
}

TEST(SettingsFile, AFileOfOneLineChangesOnlyThatSetting)
{
    const QString path = kxtest::tempDir() + "/lb.qis";
    WriteBytes(path, "ENU3\r\n");
    TdataM90 record;
    // A value other than the default 4000 shows up a read that resets the fields the file does not
    // name.
    record.FullScale1 = 5000;
    TdataM90 expected = record;
    expected.Units = 3;
    record.ApplyLines(SettingsFile::Read(path));
    EXPECT_EQ(record, expected);
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFile)
{
    const QString dir = kxtest::tempDir();
    const QString path = dir + "/keep.qis";
    WriteBytes(path, "ENU3\r\n");
    // Without write permission on the folder no new file can be made in it, though keep.qis itself
    // could still be overwritten. Expecting an error here therefore rules out a save that writes
    // straight into the old file.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFile(dir + "/probe").open(QIODevice::WriteOnly); // root ignores permissions
    if (!writable) {
        EXPECT_THROW(SettingsFile::Write(path, TdataM90().GetCommands()), kx::ViewerError);
    }
    // The expectation above does not end the test when it fails, so the permissions come back
    // either way and the folder can be cleaned up.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadBytes(path), "ENU3\r\n");
    EXPECT_THROW(SettingsFile::Read(dir + "/missing.qis"), kx::ViewerError);
    EXPECT_THROW(SettingsFile::Write(dir + "/no/such/folder.qis", {}), kx::ViewerError);
    EXPECT_EQ(SettingsFile::WithExtension(dir + "/plant"), dir + "/plant.qis");
    EXPECT_EQ(SettingsFile::WithExtension(dir + "/plant.txt"), dir + "/plant.txt");
}

} // namespace

TEST(SettingsFile, AFileOverOneMegabyteIsRefusedBeforeItIsRead)
{
    const QString dir = kxtest::tempDir();
    QByteArray text = "ENU3\r\n";
    // The six bytes of the command are padded with spaces to exactly MaxFileSize, the largest size
    // that must still be read.
    text += QByteArray(SettingsFile::MaxFileSize - text.size(), ' ');
    WriteBytes(dir + "/limit.qis", text);
    EXPECT_EQ(SettingsFile::Read(dir + "/limit.qis").value(0), "ENU3");
    // One byte more than the limit must be refused, which is the 1048577 in the message below.
    WriteBytes(dir + "/over.qis", text + ' ');
    try {
        SettingsFile::Read(dir + "/over.qis");
        // Reached only when Read returns instead of throwing.
        ADD_FAILURE();
    } catch (const kx::ViewerError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("File \"%1\" is too large for a settings file (1048577 bytes; a "
                                 "settings file is at most 1 MB)")
                      .arg(dir + "/over.qis"));
    }
}
