// Where the data files and the configuration are found: beside a program run from its own
// folder, under share/ and the user's configuration folder for an installed one.
#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Makes the parent folders first, since opening a QFile for writing does not create them. A failed
// ASSERT here leaves only this helper; the calling test records the failure and goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A file that is missing and one that is empty both read as empty, so callers compare with text
// that is not empty.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable for one test and puts the old value back.
class EnvScope
{
public:
    // The old value and whether it existed are taken in the initialiser list, before the body
    // changes the variable. A null value removes the variable, while an empty but non-null one
    // sets it to nothing.
    EnvScope(const char* name, const QByteArray& value)
        : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvScope()
    {
        // qgetenv gives an empty result for an unset variable too, so the flag decides between
        // putting an empty value back and removing the variable.
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass string
    // literals.
    const char* FName;
    QByteArray FOld;
    bool FHad;
};

// Gives each test its own folder, deleted with the fixture. Programs, data files and
// configurations are laid out below it.
class AppPathsTest : public ::testing::Test
{
protected:
    QString Path(const QString& relative) const { return QDir(FRoot.path()).filePath(relative); }

    QTemporaryDir FRoot;
};

TEST_F(AppPathsTest, PlacesDependOnWhereTheDataFilesAre)
{
    const QString home = Path("home");
    // The cases without a usable XDG_CONFIG_HOME fall back to the home folder. Pointing HOME into
    // the test folder keeps the real user's configuration out of the result.
    EnvScope homeVar("HOME", home.toLocal8Bit());
    struct Case {
        const char* what;
        QByteArray xdg; // null: unset
        QString program;
        QStringList files;
        bool installed;
        QString dataProgram;
        QString config;
    };
    // The cases share one root but use separate trees, so files written for one do not decide
    // another. For a portable copy the names follow the program: copy/viewer looks for
    // viewerlcd.PB2 and viewer.ini. A relative XDG_CONFIG_HOME such as "cfg" is passed over in
    // favour of .config in the home folder.
    const Case cases[] = {
        {"build folder",
         Path("xdg").toLocal8Bit(),
         Path("build/bin/vKX7300"),
         {"build/bin/vKX7300lcd.PB2", "build/bin/vKX7300.ini"},
         false,
         Path("build/bin/vKX7300"),
         Path("build/bin/vKX7300.ini")},
        {"renamed portable copy",
         {},
         Path("copy/viewer"),
         {"copy/viewerlcd.PB2"},
         false,
         Path("copy/viewer"),
         Path("copy/viewer.ini")},
        {"installed",
         Path("xdg").toLocal8Bit(),
         Path("usr/bin/vKX7300"),
         {"usr/share/vKX7300/vKX7300lcd.PB2"},
         true,
         Path("usr/share/vKX7300/vKX7300"),
         Path("xdg/vKX7300/vKX7300.ini")},
        {"installed, no XDG_CONFIG_HOME",
         {},
         Path("opt/bin/vKX7300"),
         {"opt/share/vKX7300/vKX7300lcd.PB2"},
         true,
         Path("opt/share/vKX7300/vKX7300"),
         Path("home/.config/vKX7300/vKX7300.ini")},
        {"installed, relative XDG_CONFIG_HOME",
         "cfg",
         Path("opt2/bin/vKX7300"),
         {"opt2/share/vKX7300/vKX7300lcd.PB2"},
         true,
         Path("opt2/share/vKX7300/vKX7300"),
         Path("home/.config/vKX7300/vKX7300.ini")},
        // Files beside the program win over an installed tree next to it.
        {"both",
         {},
         Path("mixed/bin/vKX7300"),
         {"mixed/bin/vKX7300lcd.PB2", "mixed/share/vKX7300/vKX7300lcd.PB2"},
         false,
         Path("mixed/bin/vKX7300"),
         Path("mixed/bin/vKX7300.ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass, so the variable is restored before the next case sets it. The cases
        // written with {} hold a null value and run with it unset.
        EnvScope xdgVar("XDG_CONFIG_HOME", c.xdg);
        // Only the program's folder is made. The program file itself is never created, so the
        // paths must be worked out from its name alone.
        QDir().mkpath(QFileInfo(c.program).absolutePath());
        for (const QString& file : c.files)
            Write(Path(file), "x");
        const kx::AppPaths paths(c.program);
        EXPECT_EQ(paths.Installed(), c.installed);
        EXPECT_EQ(paths.UserConfig(), c.installed);
        EXPECT_EQ(paths.DataProgramPath(), c.dataProgram);
        // The manual follows the data files, not the program: usr/bin/vKX7300 gives
        // usr/share/vKX7300/docs when installed.
        EXPECT_EQ(paths.ManualFolder(), QFileInfo(c.dataProgram).absolutePath() + "/docs");
        EXPECT_EQ(paths.ConfigFile(), c.config);
        EXPECT_EQ(paths.DefaultConfigFile(), c.dataProgram + ".ini");
    }
}

TEST_F(AppPathsTest, FirstInstalledRunCopiesTheDefaultOnceAndNeverOverwrites)
{
    EnvScope xdgVar("XDG_CONFIG_HOME", Path("xdg").toLocal8Bit());
    Write(Path("usr/share/vKX7300/vKX7300lcd.PB2"), "x");
    Write(Path("usr/share/vKX7300/vKX7300.ini"), "[General]\nBackgroundImage=vKX7300panel.jpg\n");
    const kx::AppPaths paths(Path("usr/bin/vKX7300"));
    QString error;
    ASSERT_TRUE(paths.PrepareConfigFile(&error)) << error.toStdString();
    EXPECT_EQ(Read(paths.ConfigFile()), "[General]\nBackgroundImage=vKX7300panel.jpg\n");

    // Stands for settings the user has changed since the first run. The second preparation must
    // succeed and leave them as they are.
    Write(paths.ConfigFile(), "[Options]\nFirstRun=0\n");
    ASSERT_TRUE(paths.PrepareConfigFile(&error));
    EXPECT_EQ(Read(paths.ConfigFile()), "[Options]\nFirstRun=0\n");
    EXPECT_EQ(QDir(Path("xdg/vKX7300")).entryList(QDir::Files), QStringList{"vKX7300.ini"})
        << "no temporary left";

    // A configuration named on the command line that does not exist yet starts from it too.
    ASSERT_TRUE(paths.CopyDefaultConfig(Path("mine/new.ini"), &error)) << error.toStdString();
    // The explicit copy takes the installed default, not the user's changed file, and creates the
    // missing folder "mine" on the way.
    EXPECT_EQ(Read(Path("mine/new.ini")), "[General]\nBackgroundImage=vKX7300panel.jpg\n");
}

TEST_F(AppPathsTest, PreparingTheConfiguration)
{
    // A program beside its data files leaves a missing file missing: the run uses defaults.
    Write(Path("bin/vKX7300lcd.PB2"), "x");
    const kx::AppPaths portable(Path("bin/vKX7300"));
    QString error;
    EXPECT_TRUE(portable.PrepareConfigFile(&error));
    EXPECT_FALSE(QFileInfo::exists(portable.ConfigFile()));

    // Installed without a default: nothing to copy, not an error.
    Write(Path("usr/share/vKX7300/vKX7300lcd.PB2"), "x");
    {
        // The inner block ends this setting before the blocked case below makes its own.
        EnvScope xdgVar("XDG_CONFIG_HOME", Path("xdg").toLocal8Bit());
        const kx::AppPaths installed(Path("usr/bin/vKX7300"));
        EXPECT_TRUE(installed.PrepareConfigFile(&error));
        EXPECT_FALSE(QFileInfo::exists(installed.ConfigFile()));
    }

    // A configuration folder that cannot be made is reported.
    Write(Path("usr/share/vKX7300/vKX7300.ini"), "[Options]\n");
    // A plain file where a folder is needed makes creating vKX7300 below it fail whatever rights
    // the test runs with, which permission bits would not do for root.
    Write(Path("notafolder"), "x");
    EnvScope xdgVar("XDG_CONFIG_HOME", Path("notafolder").toLocal8Bit());
    const kx::AppPaths blocked(Path("usr/bin/vKX7300"));
    // The default written above matters here: without one there would be nothing to copy and the
    // preparation would succeed, as it did for the installed case before.
    EXPECT_FALSE(blocked.PrepareConfigFile(&error));
    EXPECT_TRUE(error.contains(blocked.ConfigFile())) << error.toStdString();
}

} // namespace
