#pragma once
// The settings workflows for the command line: no window, no display. Results go to standard
// output, progress and the one-line failure to standard error; each returns the exit code
// (0 success, 1 failure).
#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <optional>

class TCommandLink;
class TConsoleHost;
class TSettingsHistory;
class TSettingsModel;
class TdataM90;

namespace SettingsCommands
{

// Results go to out (the data, or the one-line summary of a file written), warnings and
// failures to err, progress to progress; throws kx::ViewerError on a file that cannot be
// read or written.
struct TStreams {
    QTextStream& out;
    QTextStream& err;
    QTextStream& progress;
};

// --read-settings FILE: the host's settings read, then the file as Save writes it and its
// one-line summary on standard output ("-": the file itself on standard output, the summary
// with the progress).
int ReadSettings(TConsoleHost& host, TSettingsModel& settings, const QString& path, TStreams io);
// The lines of a settings file ("-": standard input); throws kx::ViewerError when it cannot
// be read or not one line of it is a setting.
QList<QByteArray> ReadSettingsFile(const QString& path);
// What a write does besides writing: --keep-identity leaves the unit's name, address and
// network identity as the unit has them, --verify reads every setting back afterwards and names
// each one the indicator does not hold as written (exit code 1 then).
struct TWriteChecks {
    bool keepIdentity = false;
    bool verify = false;
};

// --write-settings FILE [--passcode DIGITS] [--dry-run]: the host's settings read, the lines
// of the file (read before connecting, so a bad file sends nothing) opened into the working
// record as Open does, then the write workflow (the host holds the passcode). A dry run
// prints the commands the write would send and sends none of them. With a history, what the
// indicator held (as just read) is kept there before anything is written, and a write whose
// backup cannot be made writes nothing. What the write changed follows its summary line, one
// setting a line ("Units: kg -> lb").
int WriteSettings(TCommandLink& link, TConsoleHost& host, TSettingsModel& settings,
                  const QList<QByteArray>& lines, const QString& path, bool dryRun, TStreams io,
                  const TSettingsHistory* history = nullptr, char separator = '.', TWriteChecks checks = {});
// --diff: what writing the lines over base would change, one setting a line ("Units: kg ->
// lb"), or with json one JSON object a line ({"page", "setting", "from", "to"}). 0 when
// nothing differs, 1 otherwise.
int Diff(const TdataM90& base, const QList<QByteArray>& lines, bool json, char separator, TStreams io);
// --history [SERIAL]: the units of the history (serial, backups, latest, folder), or the
// backups of one (path, date, kind), one a line, tab-separated or as JSON objects. A serial
// with no backups is an error (kx::ViewerError).
int History(const TSettingsHistory& history, const QString& serial, bool json, TStreams io);
// --report FILE [--pdf OUT]: the report of a settings file ("-": standard input) on standard
// output, or as a PDF ("-": on standard output).
int Report(const QString& path, const QString& pdfPath, char separator, TStreams io);

// Writes report lines as a PDF file. The program built with its window installs the report
// printer's; without one, a report asked for as a PDF fails and the text report still works.
using TPdfWriter = void (*)(const QString& path, const QList<QByteArray>& lines, const QString& title);
void SetPdfWriter(TPdfWriter writer);
// Whether text is a passcode the indicator can take: one to six digits.
bool IsPasscode(const QString& text);

} // namespace SettingsCommands
