#pragma once
// The headless run of a command-line verb: a core application, the configuration, the
// instrument and the command-line dialog service; no widget and no display.
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <functional>
#include <optional>

class TCommandLine;

// How a command-line run failed: the one line for standard error and the exit code (1 for a
// failure, 2 for a usage error).
struct TCliFailure {
    QString text;
    int code = 1;
};

// Runs an action; a kx::ViewerError (a TCliUsageError among them) or another exception it
// raises comes back as the run's failure.
std::optional<TCliFailure> CliFailureOf(const std::function<void()>& action);

// Standard output of a command-line run. A result that cannot be written (a full disk, a reader
// that went away) is told by Finish, not lost.
class TCliOutput
{
public:
    TCliOutput();
    TCliOutput(const TCliOutput&) = delete;
    TCliOutput& operator=(const TCliOutput&) = delete;

    QTextStream& Stream() { return FStream; }
    // Flushes; the failure when anything written did not reach standard output.
    std::optional<TCliFailure> Finish();

private:
    QFile FFile;
    QTextStream FStream;
};

// Runs the verb the command line asks for and returns the program's exit code.
int RunCliVerb(int& argc, char** argv, const TCommandLine& line);

// The application of a command-line run. An error that escapes an event handler (a slot run
// inside one of the verb's waits) fails the run instead of ending the program.
template <class TApplication> class TCliApplication final : public TApplication
{
public:
    using TApplication::TApplication;
    std::optional<TCliFailure> failure;

    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        const auto escaped = CliFailureOf([&] { handled = TApplication::notify(receiver, event); });
        if (escaped && !failure)
            failure = escaped;
        return handled;
    }
};

// Runs the verb inside the application that is up; eventFailure is that application's.
int RunCliVerbUnder(const std::optional<TCliFailure>& eventFailure, const TCommandLine& line);

// Runs a verb that draws text (a PDF needs fonts) under an application that has them. The
// program built with its window installs one; without it such a verb runs on the core
// application and its drawing part says that this build cannot draw.
using TCliFontRunner = int (*)(int& argc, char** argv, const TCommandLine& line);
void SetCliFontRunner(TCliFontRunner runner);
