// The configuration store: defaults, bad values, names without case, the time-out rule,
// and writing back through the file.
#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "TempFile.h"
#include "TestUtil.h"
#include "ViewerError.h"
#include "dmViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace
{

QString WriteIni(const QByteArray& text)
{
    return kxtest::writeTempFile(QStringLiteral("vKX7300.ini"), text);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Shared by the tests with no file, an empty file and a refused one, which must look the same to a
// reader of the settings.
void ExpectDefaults(const TdatViewer& dat)
{
    EXPECT_EQ(dat.ConnectionType(), 0);
    EXPECT_EQ(dat.SerialPort(), "COM1");
    EXPECT_EQ(dat.BaudRate(), 9600);
    EXPECT_EQ(dat.DataBits(), 8);
    EXPECT_EQ(dat.StopBits(), 1);
    EXPECT_EQ(dat.ParityBits(), 0);
    EXPECT_EQ(dat.SerialAddress(), 0);
    EXPECT_EQ(dat.TcpHostname(), "192.168.1.100");
    EXPECT_EQ(dat.TcpPort(), 2222);
    EXPECT_EQ(dat.TcpTimeout(), 70);
    EXPECT_EQ(dat.SerTimeout(), 20);
    // Equals the serial time-out, because the default connection type is 0.
    EXPECT_EQ(dat.ResponseTimeout(), 20);
    EXPECT_EQ(dat.DeviceFinderAddress(), "192.168.1.255");
    EXPECT_EQ(dat.DecimalPointChar(), '.');
    EXPECT_FALSE(dat.CommsLoggingEnabled());
    // The log path is held as bytes in the file system's encoding, so the expected value is
    // encoded the same way.
    EXPECT_EQ(dat.CommsLoggingFile(), QFile::encodeName(QDir::home().filePath("vKX7300.log")));
    EXPECT_EQ(dat.BackgroundImage(), "");
    EXPECT_TRUE(dat.FirstRun());
}

} // namespace

TEST(Config, NoFileGivesDefaultsForgetsChangesAndCreatesNothing)
{
    const QString path = QDir(kxtest::tempDir()).filePath("absent.ini");
    {
        TdatViewer dat(path);
        EXPECT_FALSE(dat.HasFile());
        ExpectDefaults(dat);
        // Without a file there is nowhere to keep a change, so the setters have no effect and the
        // getters below still give the defaults.
        dat.SetBaudRate(19200);
        dat.SetConnectionType(true);
        dat.SetFirstRun(false);
        EXPECT_EQ(dat.BaudRate(), 9600);
        EXPECT_EQ(dat.ConnectionType(), 0);
        EXPECT_TRUE(dat.FirstRun());
        // Saving without a file is no error and must not create one.
        dat.Save();
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Config, EmptyFileGivesDefaults)
{
    TdatViewer dat(WriteIni(""));
    // An empty file still counts as a file, unlike a missing one, so changes to it would be kept.
    EXPECT_TRUE(dat.HasFile());
    ExpectDefaults(dat);
}

TEST(Config, ValuesThatDoNotConvertReadAsDefaults)
{
    // The values fail in different ways: words, an empty value, a number with a letter after it
    // and a fraction. The whole text has to be an integer, so "22x" does not read as 22. "no"
    // leaves FirstRun at its default, which is true.
    TdatViewer dat(WriteIni("[Connection]\nConnectionType=tcp\nBaudRate=fast\nDataBits=\nTcpPort=22x\n"
                            "SerTimeout=1.5\n[Options]\nFirstRun=no\n[General]\nCommsLoggingEnabled=yes\n"));
    EXPECT_EQ(dat.ConnectionType(), 0);
    EXPECT_EQ(dat.BaudRate(), 9600);
    EXPECT_EQ(dat.DataBits(), 8);
    EXPECT_EQ(dat.TcpPort(), 2222);
    EXPECT_EQ(dat.SerTimeout(), 20);
    EXPECT_TRUE(dat.FirstRun());
    EXPECT_FALSE(dat.CommsLoggingEnabled());
}

TEST(Config, BooleansAreIntegersAndAnyNonZeroIsTrue)
{
    TdatViewer dat(WriteIni("[General]\nCommsLoggingEnabled=2\n[Options]\nFirstRun=0\n"));
    EXPECT_TRUE(dat.CommsLoggingEnabled());
    EXPECT_FALSE(dat.FirstRun());
}

TEST(Config, SectionAndKeyNamesIgnoreCase)
{
    // The spaces around the equals sign and after the host name test trimming: the value reads as
    // "indicator01", but the line keeps its spacing when the file is written.
    const QString path = WriteIni("[CONNECTION]\nbaudrate=19200\nTCPHOSTNAME = indicator01 \n"
                                  "[general]\ndecimalpointchar=,\n");
    {
        TdatViewer dat(path);
        EXPECT_EQ(dat.BaudRate(), 19200);
        EXPECT_EQ(dat.TcpHostname(), "indicator01");
        EXPECT_EQ(dat.DecimalPointChar(), ',');
        // Written when the block ends and the store is destroyed, which is why the file is read
        // after it.
        dat.SetBaudRate(38400);
    }
    // The existing line is changed in place, not written a second time.
    EXPECT_EQ(ReadFile(path), "[CONNECTION]\nbaudrate=38400\nTCPHOSTNAME = indicator01 \n"
                              "[general]\ndecimalpointchar=,\n");
}

TEST(Config, ResponseTimeoutIsTcpOnlyForConnectionTypeOne)
{
    // Only 1 selects the TCP value of 77. Type 2 gets the serial 33, although the connection
    // dialog shows such a type as TCP.
    const struct {
        QByteArray type;
        int expected;
    } cases[] = {{"0", 33}, {"1", 77}, {"2", 33}, {"-1", 33}};
    for (const auto& c : cases) {
        TdatViewer dat(
            WriteIni("[Connection]\nConnectionType=" + c.type + "\nTcpTimeout=77\nSerTimeout=33\n"));
        EXPECT_EQ(dat.ResponseTimeout(), c.expected) << c.type.constData();
    }
}

TEST(Config, DecimalPointCharTakesTheFirstCharacterAndEmptyIsPoint)
{
    // Only the first character counts, so ",." gives a comma, and an empty value falls back to the
    // point.
    const struct {
        QByteArray value;
        char expected;
    } cases[] = {{",", ','}, {"", '.'}, {",.", ','}, {".", '.'}};
    for (const auto& c : cases) {
        TdatViewer dat(WriteIni("[General]\nDecimalPointChar=" + c.value + "\n"));
        EXPECT_EQ(dat.DecimalPointChar(), c.expected) << c.value.constData();
    }
}

TEST(Config, ChangesAreWrittenBackAndSeenByTheNextRun)
{
    const QString path =
        WriteIni("; written by hand\n[Connection]\nSerialPort=ttyUSB0\n\n[Options]\nFirstRun=1\n");
    {
        TdatViewer dat(path);
        dat.SetConnectionType(true);
        dat.SetTcpHostname("10.0.0.5");
        dat.SetTcpPort(4001);
        dat.SetTcpTimeout(35);
        dat.SetSerTimeout(12);
        dat.SetSerialAddress(99);
        dat.SetDecimalPointChar(',');
        dat.SetDeviceFinderAddress("10.0.0.255");
        dat.SetFirstRun(false);
        // Nothing reaches the file before the end of the run.
        EXPECT_FALSE(ReadFile(path).contains("TcpPort"));
    }
    // A second store on the same path stands for the next run, and reads what the first wrote on
    // destruction.
    TdatViewer next(path);
    EXPECT_EQ(next.ConnectionType(), 1);
    EXPECT_EQ(next.SerialPort(), "ttyUSB0");
    EXPECT_EQ(next.TcpHostname(), "10.0.0.5");
    EXPECT_EQ(next.TcpPort(), 4001);
    EXPECT_EQ(next.ResponseTimeout(), 35);
    EXPECT_EQ(next.SerTimeout(), 12);
    EXPECT_EQ(next.SerialAddress(), 99);
    EXPECT_EQ(next.DecimalPointChar(), ',');
    EXPECT_EQ(next.DeviceFinderAddress(), "10.0.0.255");
    EXPECT_FALSE(next.FirstRun());
    const QByteArray text = ReadFile(path);
    // The comment survives, and the new keys follow the last line of their section, ahead of the
    // blank line that ends it.
    EXPECT_TRUE(text.startsWith("; written by hand\n[Connection]\nSerialPort=ttyUSB0\nConnectionType=1\n"));
    EXPECT_TRUE(text.contains("[Options]\nFirstRun=0\n"));
    // Only the configuration itself is left in the folder (the temporary file was renamed).
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"vKX7300.ini"});
}

TEST(Config, UnchangedConfigurationLeavesTheFileAlone)
{
    // The CRLF ends and the spaces around the equals sign would show if the file had been
    // rewritten in another form.
    const QByteArray text = "[Connection]\r\nBaudRate = 4800\r\n";
    const QString path = WriteIni(text);
    {
        TdatViewer dat(path);
        // Setting the value already there does not count as a change, so the destructor has
        // nothing to write.
        dat.SetBaudRate(4800);
    }
    EXPECT_EQ(ReadFile(path), text);
}

TEST(Config, FailedWriteIsReportedAndThrownBySave)
{
    // Must exist before the store, so that it is still there to take the message from the store's
    // destructor.
    kxtest::ScriptedDialogs dialogs;
    const QString dir = QDir(kxtest::tempDir()).filePath("gone");
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath("vKX7300.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Connection]\n");
    // Closing flushes the text to disk before the store reads it.
    file.close();
    {
        TdatViewer dat(path);
        // Taken away after loading, so the store has a file to save to, but the write then has no
        // folder to go into.
        QDir(dir).removeRecursively();
        dat.SetBaudRate(1200);
        // Save reports by throwing, and the change stays pending. The destructor then tries again
        // and shows a dialog, which is the single error counted below.
        EXPECT_THROW(dat.Save(), kx::ViewerError);
    }
    // The end of the run tells the user once more that the settings are not kept.
    ASSERT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error).size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("The configuration could not be written to"));
}

TEST(Config, AnOversizedFileIsRefusedWithAWarningAndNeverOverwritten)
{
    kxtest::ScriptedDialogs dialogs;
    // The padding alone is as long as the limit, so the two lines in front push the file over it.
    // The valid rate of 4800 shows that nothing is taken from a refused file.
    const QByteArray text = "[Connection]\nBaudRate=4800\n" + QByteArray(TdatViewer::MaxFileSize, '\n');
    const QString path = WriteIni(text);
    {
        TdatViewer dat(path);
        EXPECT_FALSE(dat.HasFile());
        ExpectDefaults(dat);
        EXPECT_TRUE(dat.LoadProblem().contains("too large")) << dat.LoadProblem().toStdString();
        // Treated as if there were no file: the change is dropped and Save returns without
        // writing, so the user's text is not replaced by defaults.
        dat.SetBaudRate(1200);
        dat.Save();
    }
    EXPECT_TRUE(dialogs.shown.empty()) << "the store tells; the window or the command line shows";
    EXPECT_EQ(ReadFile(path), text);
}

#ifdef Q_OS_UNIX
// A save cut short leaves "<file>.saving"; the next start removes it, unless a save into the
// folder is running (it holds the folder's lock).
TEST(Config, AStaleSavingFileIsRemovedAtStartButNotOneASaveIsWriting)
{
    const QString path = WriteIni("[Options]\nFirstRun=0\n");
    const QString dir = QFileInfo(path).absolutePath();
    const QString saving = path + ".saving";
    const QString other = QDir(dir).filePath("notes.txt.saving");
    // Two leftovers with cut-off text: one carries the configuration's own name and the other
    // belongs to some other file.
    for (const QString& leftover : {saving, other}) {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Options]\nFirst");
    }

    const int folder = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // The lock belongs to this open descriptor, so a second open of the folder conflicts with it
    // even within one process. The store must not wait for the lock, or this test would hang.
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    {
        const TdatViewer dat(path);
        // The configuration itself still loads while the lock is held; only the clean-up is put
        // off.
        EXPECT_FALSE(dat.FirstRun());
    }
    EXPECT_TRUE(QFile::exists(saving)) << "a save holding the lock is writing it";
    ::close(folder);

    {
        // Closing the descriptor released the lock, so this start is free to remove the leftover.
        const TdatViewer dat(path);
        EXPECT_FALSE(dat.FirstRun());
    }
    EXPECT_FALSE(QFile::exists(saving));
    EXPECT_TRUE(QFile::exists(other)) << "only the configuration's own leftover goes";
}
#endif

TEST(Config, BackgroundImageIsRelativeToTheFolderUnlessAbsolute)
{
    const struct {
        QByteArray value;
        QString expected;
    } cases[] = {
        {"vKX7300panel.jpg", "/opt/kx/vKX7300panel.jpg"},
        {"pictures/panel.bmp", "/opt/kx/pictures/panel.bmp"},
        {"/home/tech/panel.jpg", "/home/tech/panel.jpg"},
    };
    for (const auto& c : cases) {
        // The configuration file lies in the temporary folder, but a relative picture is joined to
        // the folder passed in. The folder need not exist, as only the path is worked out.
        const TdatViewer dat(WriteIni("[General]\nBackgroundImage=" + c.value + "\n"));
        EXPECT_EQ(dat.BackgroundImageFile("/opt/kx"), c.expected) << c.value.toStdString();
    }
}
