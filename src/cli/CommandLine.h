#pragma once
// TCommandLine: the program's command-line options: another configuration file, a
// connection to make at start as if the connection dialog had been confirmed with it, and
// the command-line verbs that run a workflow without a window.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QCommandLineParser;
class TdatViewer;
struct TCliVerb;
struct TComSettings;

struct TConnectTarget {
    bool tcp = false;
    QString host; // TCP: host name or numeric address (an IPv6 one without its brackets)
    int port = 0; // TCP port
    QString serialPort;
    std::optional<int> baud; // serial: kept from the configuration when not given
};

class TCommandLine
{
public:
    TCommandLine();
    ~TCommandLine();

    QString configFile;                    // empty: the file beside the program
    std::optional<TConnectTarget> connect; // none: start disconnected
    bool yes = false;                      // --yes: questions of a verb are answered Yes
    bool quiet = false;                    // --quiet: a verb prints no progress
    QString targetsFile;                   // --targets FILE ("-": standard input); empty: none
    int jobs = 8;                          // --jobs N: targets at once
    bool json = false;                     // --json: results as JSON lines
    bool help = false;                     // --help
    bool version = false;                  // --version
    const TCliVerb* verb = nullptr;        // the verb asked for; none: the window

    // Whether this run goes across many indicators: --targets, or --inventory without
    // --connect (the units --discover finds).
    bool AcrossTargets() const;

    // Parses the arguments (the program's name first); needs no application object and
    // prints nothing. False with a message for arguments that cannot be used: besides unknown
    // options, an option of a verb without that verb, a stray argument or "--" (each would
    // otherwise open the window).
    bool Parse(const QStringList& arguments, QString* error);
    // The parsed arguments, for the verb's own options.
    const QCommandLineParser& Parser() const { return *FParser; }
    // The text --help or --version prints; needs a QCoreApplication.
    QString HelpOrVersionText() const;

    // "tcp:HOST:PORT", "tcp:[IPV6]:PORT" or "serial:PORT[:BAUD]"; none with a message for
    // anything else.
    static std::optional<TConnectTarget> ParseConnect(const QString& text, QString* error);
    // The configuration's connection with the target's values put over it.
    static TComSettings ConnectValues(const TdatViewer& dat, const TConnectTarget& target);

private:
    std::unique_ptr<QCommandLineParser> FParser;
};
