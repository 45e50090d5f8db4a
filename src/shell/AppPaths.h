#pragma once
// AppPaths: where the program finds its data files and where it keeps its configuration.
//
// A copy run from a folder of its own (the build folder, an unpacked portable copy) has the
// panel picture, the code maps, the default configuration and the manual beside the
// executable, and keeps its configuration file there too. An installed copy (bin/vKX7300 with
// share/vKX7300/ next to bin/) reads its data files from share/vKX7300 and keeps its
// configuration in $XDG_CONFIG_HOME/vKX7300/vKX7300.ini (~/.config when the variable is unset),
// which a first run copies from the installed default. A copy whose folder is not writable
// keeps its configuration there as well.
#include <QString>

namespace kx
{

class AppPaths
{
public:
    // Resolves the places for the executable at programPath, reading XDG_CONFIG_HOME and HOME.
    explicit AppPaths(const QString& programPath);
    static AppPaths ForRunningProgram();

    // True when the data files come from share/vKX7300 rather than from beside the program.
    bool Installed() const { return FInstalled; }
    // True when the configuration lives in the user's configuration folder.
    bool UserConfig() const { return FUserConfig; }

    const QString& DataDir() const { return FDataDir; }
    // The path the data files are named after: "<data folder>/vKX7300" gives vKX7300lcd.PB2,
    // vKX7300key.PB2 and the panel picture in that folder.
    QString DataProgramPath() const;
    QString ManualFolder() const;
    const QString& ConfigFile() const { return FConfigFile; }
    // The configuration a first run in the user's folder starts from.
    QString DefaultConfigFile() const;

    // With the configuration in the user's folder and no file there yet, copies the default
    // (making the folder). True when nothing was needed or the copy was made; false with a
    // message when it could not be made.
    bool PrepareConfigFile(QString* error) const;
    // Copies the default to target (making its folder) unless target exists; true when
    // nothing was needed or the copy was made, false with a message otherwise.
    bool CopyDefaultConfig(const QString& target, QString* error) const;

    // The configuration file of a run: the one given on the command line, else this program's.
    // Either is made from the default when it does not exist yet (a failure is reported on
    // standard error and the run goes on with the defaults).
    static QString ConfigFileForRun(const QString& given);

    // Where the backups of the indicators are kept (a folder per serial number): in the
    // user's data folder ($XDG_DATA_HOME/vKX7300/history, ~/.local/share when the variable is
    // unset) when installed, else in "history" beside the configuration file in use.
    QString HistoryFolder(const QString& configFile) const;

private:
    QString FProgramDir;
    QString FProgramName;
    QString FDataDir;
    QString FConfigFile;
    bool FInstalled = false;
    bool FUserConfig = false;
};

} // namespace kx
