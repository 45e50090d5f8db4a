#include "AppPaths.h"

#include "SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace kx
{

namespace
{

// The name of the installed data folder and of the configuration folder, whatever the
// executable is called.
const QString kAppName = QStringLiteral("vKX7300");

QString UserConfigHome()
{
    // Relative values are to be ignored, as the XDG base directory rules say.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
}

QString UserDataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir(QDir::homePath()).filePath(QStringLiteral(".local/share"));
}

} // namespace

AppPaths::AppPaths(const QString& programPath)
{
    const QFileInfo program(programPath);
    FProgramDir = program.absolutePath();
    FProgramName = program.completeBaseName();
    const QDir programDir(FProgramDir);

    // The code map is always written beside a built program, so it tells the two apart.
    const bool besideProgram =
        QFileInfo::exists(programDir.filePath(FProgramName + QStringLiteral("lcd.PB2")));
    const QString shared = QDir::cleanPath(programDir.filePath(QStringLiteral("../share/") + kAppName));
    FInstalled = !besideProgram && QFileInfo(shared).isDir();
    FDataDir = FInstalled ? shared : FProgramDir;

    FUserConfig = FInstalled || !QFileInfo(FProgramDir).isWritable();
    FConfigFile = FUserConfig
                      ? QDir(UserConfigHome()).filePath(kAppName + QLatin1Char('/') + kAppName + ".ini")
                      : programDir.filePath(FProgramName + QStringLiteral(".ini"));
}

AppPaths AppPaths::ForRunningProgram()
{
    return AppPaths(QCoreApplication::applicationFilePath());
}

QString AppPaths::DataProgramPath() const
{
    return QDir(FDataDir).filePath(FInstalled ? kAppName : FProgramName);
}

QString AppPaths::ManualFolder() const
{
    return QDir(FDataDir).filePath(QStringLiteral("docs"));
}

QString AppPaths::DefaultConfigFile() const
{
    return DataProgramPath() + QStringLiteral(".ini");
}

bool AppPaths::PrepareConfigFile(QString* error) const
{
    if (!FUserConfig)
        return true;
    return CopyDefaultConfig(FConfigFile, error);
}

bool AppPaths::CopyDefaultConfig(const QString& target, QString* error) const
{
    if (QFileInfo::exists(target))
        return true;
    QFile source(DefaultConfigFile());
    if (!source.exists())
        return true; // no default to start from: the run uses the built-in defaults
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("The configuration could not be created at %1: %2").arg(target, why);
        return false;
    };
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return fail(QStringLiteral("the folder cannot be made"));
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString());
    const QByteArray content = source.readAll();
    QString why;
    if (!kx::WriteFileReplacing(target, content, &why))
        return fail(why);
    return true;
}

QString AppPaths::ConfigFileForRun(const QString& given)
{
    const AppPaths paths = ForRunningProgram();
    const QString file = given.isEmpty() ? paths.ConfigFile() : given;
    // A configuration named on the command line that does not exist yet starts, as this
    // program's own does, from the delivered default.
    QString error;
    if (!(given.isEmpty() ? paths.PrepareConfigFile(&error) : paths.CopyDefaultConfig(given, &error)))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return file;
}

QString AppPaths::HistoryFolder(const QString& configFile) const
{
    if (FInstalled)
        return QDir(UserDataHome()).filePath(kAppName + QStringLiteral("/history"));
    return QDir(QFileInfo(configFile.isEmpty() ? FConfigFile : configFile).absolutePath())
        .filePath(QStringLiteral("history"));
}

} // namespace kx
