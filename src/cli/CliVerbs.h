#pragma once
// The command-line verbs: workflows run without a window (vKX7300 --connect TARGET --VERB ...).
// A verb names its options, says from the parsed arguments whether it was asked for, and
// runs with a TCliContext. Results go to standard output, progress and the one-line failure
// to standard error; the exit code is 0 on success, 1 on a failure, 2 on a usage error.
//
// A new verb lives in its own file, defines a function returning its TCliVerb and adds one
// line naming that function to the list in CliVerbs.cpp.
#include "ViewerError.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QTextStream>
#include <functional>
#include <vector>

class TdatViewer;
class TCommandLink;
class TInstrument;
class TSettingsHistory;
struct TConnectTarget;

// Thrown by a verb for arguments it cannot use: the run ends with exit code 2.
class TCliUsageError : public kx::ViewerError
{
public:
    using kx::ViewerError::ViewerError;
};

class TCliContext
{
public:
    TCliContext(TInstrument& instrument, const QCommandLineParser& options, TdatViewer& config,
                const TConnectTarget* target, bool yes, QTextStream& out, QTextStream& err,
                QTextStream& progress);

    TInstrument& instrument;
    const QCommandLineParser& options;
    TdatViewer& config;    // the configuration store (--config or the file beside the program)
    const bool yes;        // --yes: every question is answered Yes
    QTextStream& out;      // results
    QTextStream& err;      // warnings and failures, never silenced
    QTextStream& progress; // progress: standard error, or nowhere with --quiet

    // Connects with --connect's target, or else with the configuration's connection, and
    // waits for the connect sequence; true once the indicator answered its enquiry (at once
    // when connected). Throws kx::ViewerError with the reason otherwise: the line could not be
    // opened (the system's reason), it went down, or the indicator did not answer.
    bool Connect();
    // One line of progress on standard error (none with --quiet).
    void Progress(const QString& text);
    // Writes 8-bit pieces to standard output as a streamed writer hands them over; false once
    // standard output refuses them.
    bool ToOutput(const QByteArray& piece);
    // The one line for the link's last transaction that failed ("Instrument Not Responding",
    // "the indicator refused XYZ?", "Connection to the indicator lost" ...).
    static QString FailureText(const TCommandLink& link);

    // How long Connect waits for the line to come up (host look-up and TCP connect included).
    static constexpr int ConnectWaitMs = 15000;

private:
    const TConnectTarget* FTarget;
};

struct TCliVerb {
    QString name;                      // as in "--name"
    QList<QCommandLineOption> options; // shown by --help; the first names the verb
    std::function<bool(const QCommandLineParser& parsed)> wants;
    std::function<int(TCliContext& context)> run;
    bool needsFonts = false;     // draws text (a PDF): runs under a GUI application, offscreen
    bool takesArguments = false; // takes arguments after the options (--discover ADDRESS)
};

// The value of the number option name, from min to max, or fallback when it is not given.
// Anything else ("5s", "inf", "nan", "1e300", or a fraction where whole is asked) is a usage
// error naming the option.
double CliNumberOption(const QCommandLineParser& parsed, const QString& name, double min, double max,
                       double fallback, bool whole);

// --no-backup, which the verbs that change the indicator share.
QCommandLineOption CliNoBackupOption();
// The backups of this run's configuration (its history folder).
TSettingsHistory CliHistory(const TCliContext& context);

// Standard input whole, taken in up to one byte more than limit (a pipe gives it in parts);
// more than limit is a ViewerError with tooLarge, as is a standard input that cannot be read.
QByteArray CliReadStandardInput(qint64 limit, const QString& tooLarge);

// Every verb the program knows, in the order --help lists them.
const std::vector<TCliVerb>& CliVerbs();
