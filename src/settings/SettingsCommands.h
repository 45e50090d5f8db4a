#pragma once
// The settings workflows for the command line: no window, no display. Results go to standard
// output, progress and the one-line failure to standard error; each returns the exit code
// (0 success, 1 failure).
#include "SettingsWorkflowHost.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <optional>

class TCommandLink;
class TSettingsModel;

// Runs each transfer without a window, telling its progress on standard error, and answers
// the passcode question from the command line's option.
class TConsoleSettingsHost final : public TSettingsWorkflowHost
{
public:
    explicit TConsoleSettingsHost(QTextStream& progress) : FProgress(progress) {}

    std::optional<QByteArray> Passcode; // --passcode
    bool PasscodeAsked = false;         // the indicator wanted one

    TBatchTransfer::TResult RunTransfer(TBatchTransfer& transfer, const QString& caption) override;
    std::optional<QByteArray> AskPasscode() override;

private:
    QTextStream& FProgress;
};

namespace SettingsCommands
{

// Results go to out, progress and failures to err; throws kx::ViewerError on a file that
// cannot be read or written.
struct TStreams {
    QTextStream& out;
    QTextStream& err;
};

// --read-settings FILE: the read workflow, then the file as Save writes it ("-": on standard
// output).
int ReadSettings(TCommandLink& link, TSettingsModel& settings, const QString& path, TStreams io);
// The lines of a settings file ("-": standard input); throws kx::ViewerError when it cannot
// be read or not one line of it is a setting.
QList<QByteArray> ReadSettingsFile(const QString& path);
// --write-settings FILE [--passcode DIGITS] [--dry-run]: the read workflow, the lines of the
// file (read before connecting, so a bad file sends nothing) opened into the working record
// as Open does, then the write workflow. A dry run prints the commands the write would send
// and sends none of them.
int WriteSettings(TCommandLink& link, TSettingsModel& settings, const QList<QByteArray>& lines,
                  const QString& path, const std::optional<QByteArray>& passcode, bool dryRun, TStreams io);
// --report FILE [--pdf OUT]: the report of a settings file ("-": standard input) on standard
// output, or as a PDF ("-": on standard output).
int Report(const QString& path, const QString& pdfPath, char separator, TStreams io);
// Whether text is a passcode the indicator can take: one to six digits.
bool IsPasscode(const QString& text);

} // namespace SettingsCommands
