/*
 * Turns the program's arguments into the fields of TCommandLine and refuses combinations that make
 * no sense. Parse registers the general options and those of the verbs, lets Qt's parser split the
 * arguments, fills the fields, finds the one verb asked for and then checks how the options fit
 * together. Those last checks read the fields set before them, so their order matters. The target
 * parsers accept a text whole or give no value, and ConnectValues later lays a parsed target over
 * the stored connection.
 */
#include "CommandLine.h"

#include "CliVerbs.h"
#include "ComSettings.h"
#include "ComSettingsConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <climits>

namespace
{

// Both bounds are allowed. Text that is not a decimal integer, or does not fit an int, gives no
// value just as one out of range does, so callers have a single failure to handle.
std::optional<int> ToNumber(const QString& text, int min, int max)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// "HOST:PORT", or "[IPV6]:PORT": an IPv6 address in brackets, so that its own colons are not
// taken for the one before the port.
std::optional<TConnectTarget> ParseTcp(const QString& rest)
{
    // The last colon is the one before the port: "[::1]:80" splits into "[::1]" and "80". A
    // missing colon gives -1 and a missing host gives 0, and both are refused.
    const int colon = rest.lastIndexOf(':');
    if (colon <= 0)
        return std::nullopt;
    QString host = rest.left(colon);
    const bool bracketed = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'));
    if (bracketed)
        host = host.mid(1, host.size() - 2);
    const auto port = ToNumber(rest.mid(colon + 1), 1, 65535);
    // Without brackets "::1:80" would split into host "::1" and port 80, but it could as well be
    // an address with no port, so a bare host that holds a colon is refused. Brackets left over
    // after stripping one outer pair are refused too.
    if (!port || host.isEmpty() || host.contains(QLatin1Char('[')) || host.contains(QLatin1Char(']')) ||
        (!bracketed && host.contains(QLatin1Char(':'))))
        return std::nullopt;
    TConnectTarget target;
    target.tcp = true;
    target.host = host;
    target.port = *port;
    return target;
}

// A port name may be a path; a trailing ":digits" is the baud rate. A path may hold colons
// of its own (/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0).
std::optional<TConnectTarget> ParseSerial(const QString& rest)
{
    TConnectTarget target;
    target.serialPort = rest;
    const int colon = rest.lastIndexOf(':');
    // Accepts 0 and other numbers that are no usable baud rate, so that "/dev/ttyS0:0" counts as a
    // path with a bad rate and is refused below, not opened as a port of that name.
    const bool digitsAfter = colon >= 0 && ToNumber(rest.mid(colon + 1), 0, INT_MAX).has_value();
    // A name that does not start with a slash has no colons of its own, so whatever follows its
    // last colon must be a rate: "COM3:9600" gives COM3 at 9600 and "COM3:fast" is refused. A path
    // ending in ":1.0-port0" has no plain digits there and is kept whole.
    if (colon >= 0 && (digitsAfter || !rest.startsWith(QLatin1Char('/')))) {
        target.baud = ToNumber(rest.mid(colon + 1), 1, 10'000'000);
        if (!target.baud)
            return std::nullopt;
        target.serialPort = rest.left(colon);
    }
    // Catches both "serial:" with nothing after it and "serial::9600", where only a rate was
    // given.
    if (target.serialPort.isEmpty())
        return std::nullopt;
    return target;
}

} // namespace

// The prefix picks the parser and is matched in lower case only. A failure inside either parser
// ends in the same message, which quotes the whole text; error may be null when the caller wants
// no message.
std::optional<TConnectTarget> TCommandLine::ParseConnect(const QString& text, QString* error)
{
    std::optional<TConnectTarget> target;
    if (text.startsWith(QLatin1String("tcp:")))
        target = ParseTcp(text.mid(4));
    else if (text.startsWith(QLatin1String("serial:")))
        target = ParseSerial(text.mid(7));
    if (!target && error)
        *error = QStringLiteral("--connect %1: expected tcp:HOST:PORT, tcp:[IPV6]:PORT or serial:PORT[:BAUD]")
                     .arg(text);
    return target;
}

TComSettings TCommandLine::ConnectValues(const TdatViewer& dat, const TConnectTarget& target)
{
    // Starting from the stored settings keeps what the target does not say: the values of the
    // other kind of line, and the baud rate when none was given.
    TComSettings values = ReadComSettings(dat);
    values.Tcp = target.tcp;
    if (target.tcp) {
        values.TcpHostname = target.host.toLatin1();
        values.TcpPort = target.port;
    } else {
        values.SerialPort = target.serialPort.toLatin1();
        if (target.baud)
            values.BaudRate = *target.baud;
    }
    return values;
}

TCommandLine::TCommandLine() : FParser(std::make_unique<QCommandLineParser>()) {}

// Defined here because the header only forward-declares QCommandLineParser, and the unique_ptr
// needs the complete type to delete it.
TCommandLine::~TCommandLine() = default;

namespace
{

// Returns false in every case, so that Parse can set its message and fail in one statement.
bool Refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Whether the argument is an option ("--wait", not "--wait=5") that takes the next argument
// as its value.
bool TakesNextArgument(const QString& argument, const QList<QCommandLineOption>& options)
{
    // An option written with "=" carries its value in the same argument, so what follows it stands
    // alone.
    if (!argument.startsWith(QLatin1Char('-')) || argument.contains(QLatin1Char('=')))
        return false;
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const QCommandLineOption& option : options)
        if (!option.valueName().isEmpty() && option.names().contains(name))
            return true;
    return false;
}

// Why --targets (or --jobs) cannot run as asked; empty when it can.
QString AcrossTargetsProblem(const TCommandLine& line, bool jobsGiven)
{
    // Reads connect, verb and targetsFile, so Parse must have filled them first. --jobs is also
    // accepted for an --inventory without --connect, since that run goes across targets as well.
    const bool targets = !line.targetsFile.isEmpty();
    if (jobsGiven && !line.AcrossTargets())
        return QStringLiteral("--jobs works only with --targets");
    if (!targets)
        return {};
    if (line.connect)
        return QStringLiteral("--targets and --connect cannot run together: --targets names the targets");
    if (!line.verb)
        return QStringLiteral("--targets: no verb given to run against the targets");
    if (line.verb->name == QLatin1String("discover") || line.verb->name == QLatin1String("report"))
        return QStringLiteral("--targets: --%1 connects to no indicator").arg(line.verb->name);
    return {};
}

} // namespace

bool TCommandLine::AcrossTargets() const
{
    return !targetsFile.isEmpty() || (verb && verb->name == QLatin1String("inventory") && !connect);
}

bool TCommandLine::Parse(const QStringList& arguments, QString* error)
{
    QCommandLineParser& parser = *FParser;
    QStringList verbNames;
    for (const TCliVerb& v : CliVerbs())
        verbNames << QStringLiteral("--") + v.name;
    parser.setApplicationDescription(
        QStringLiteral("KX7300 Viewer.\nVerbs, run without a window: %1. Results go to standard output, "
                       "progress and errors to standard error; exit code 0 on success, 1 on a failure, "
                       "2 on a usage error.")
            .arg(verbNames.join(QStringLiteral(", "))));
    // The arguments are decided before any application object exists, so the options of Qt's
    // own (-platform, -style ...) are not taken; the environment (QT_QPA_PLATFORM ...) sets those.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays help on commandline options."));
    // addVersionOption registers the option itself, so it is left out of the addOptions call
    // below, where it would be a duplicate, but it still belongs in the list of all options.
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("Use FILE as the configuration file."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption connectOption(
        QStringLiteral("connect"),
        QStringLiteral("Connect at start (a verb: connect with): tcp:HOST:PORT, tcp:[IPV6]:PORT or "
                       "serial:PORT[:BAUD]."),
        QStringLiteral("TARGET"));
    const QCommandLineOption yesOption(QStringLiteral("yes"),
                                       QStringLiteral("Answer Yes to every question a verb asks."));
    const QCommandLineOption quietOption(
        QStringLiteral("quiet"),
        QStringLiteral("Print no progress on standard error; results and errors are still printed."));
    const QCommandLineOption targetsOption(
        QStringLiteral("targets"),
        QStringLiteral("Run the verb against every indicator that FILE names, each in a process of its "
                       "own, and print a summary. One target a line, as for --connect; # starts a "
                       "comment; - reads the targets from standard input (the output of a discovery, "
                       "say)."),
        QStringLiteral("FILE"));
    const QCommandLineOption jobsOption(
        QStringLiteral("jobs"), QStringLiteral("With --targets: at most N targets at once (default 8)."),
        QStringLiteral("N"));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"),
        QStringLiteral("Print the results as JSON objects, one a line: the reply of a query, the "
                       "answers of a discovery, the differences of --diff, the backups of --history, the "
                       "summary of a run against targets."));
    // Kept beside the parser for the check of "--" further down, which needs to know which options
    // take a value.
    QList<QCommandLineOption> all{helpOption,  versionOption, configOption, connectOption, yesOption,
                                  quietOption, targetsOption, jobsOption,   jsonOption};
    parser.addOptions({helpOption, configOption, connectOption, yesOption, quietOption, targetsOption,
                       jobsOption, jsonOption});
    QStringList added;
    for (const TCliVerb& v : CliVerbs()) {
        // An option several verbs share (--json) is added once.
        for (const QCommandLineOption& option : v.options) {
            if (added.contains(option.names().constFirst()))
                continue;
            added << option.names().constFirst();
            parser.addOption(option);
            all << option;
        }
    }
    // parse only records what it finds. Qt's process would print messages and end the program by
    // itself, and it needs an application object.
    if (!parser.parse(arguments))
        return Refuse(error, parser.errorText());
    help = parser.isSet(helpOption);
    version = parser.isSet(versionOption);
    configFile = parser.value(configOption);
    yes = parser.isSet(yesOption);
    quiet = parser.isSet(quietOption);
    json = parser.isSet(jsonOption);
    targetsFile = parser.value(targetsOption);
    // An empty targetsFile means that --targets was not given, so an explicit empty value must be
    // refused here or it would be silently ignored.
    if (parser.isSet(targetsOption) && targetsFile.isEmpty())
        return Refuse(error, QStringLiteral("--targets: no file given"));
    if (parser.isSet(jobsOption)) {
        const std::optional<int> n = ToNumber(parser.value(jobsOption), 1, 1024);
        if (!n)
            return Refuse(error, QStringLiteral("--jobs: expected a whole number from 1 to 1024, not \"%1\"")
                                     .arg(parser.value(jobsOption)));
        jobs = *n;
    }
    if (parser.isSet(connectOption)) {
        connect = ParseConnect(parser.value(connectOption), error);
        if (!connect)
            return false;
    }
    for (const TCliVerb& v : CliVerbs()) {
        if (!v.wants(parser))
            continue;
        // Each verb is asked whether it is wanted, even after one was found, so that two verbs
        // together are refused instead of the first in the list winning.
        if (verb)
            return Refuse(error, QStringLiteral("--%1 and --%2 cannot run together").arg(verb->name, v.name));
        verb = &v;
    }
    // Help and version need no consistent command line, so the checks below are skipped for them.
    // Errors found above, such as a malformed --connect, still win.
    if (help || version)
        return true;
    if (const QString problem = AcrossTargetsProblem(*this, parser.isSet(jobsOption)); !problem.isEmpty())
        return Refuse(error, problem);
    // What no verb takes would otherwise open the window, where a script waits for ever.
    // An option several verbs share (--json) is the running verb's own too.
    const auto ownOption = [&](const QString& name) {
        return verb &&
               std::any_of(verb->options.cbegin(), verb->options.cend(),
                           [&](const QCommandLineOption& o) { return o.names().constFirst() == name; });
    };
    for (const TCliVerb& v : CliVerbs()) {
        if (&v == verb)
            continue;
        // Starts at 1 because the first option names the verb itself and was dealt with by wants.
        // The rest are the options that mean nothing without their verb, unless the running verb
        // has one of the same name.
        for (qsizetype i = 1; i < v.options.size(); ++i)
            if (parser.isSet(v.options[i].names().constFirst()) &&
                !ownOption(v.options[i].names().constFirst()))
                return Refuse(error, QStringLiteral("--%1 works only with --%2")
                                         .arg(v.options[i].names().constFirst(), v.name));
    }
    // Qt's parser takes a bare "--" as the end of the options and does not report it among the
    // positional arguments, so the raw list is searched. In "--connect --" the dashes are the
    // option's value and pass this check. Index 0 is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("--") && !TakesNextArgument(arguments[i - 1], all))
            return Refuse(error, QStringLiteral("unexpected argument \"--\""));
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty() && !(verb && verb->takesArguments))
        return Refuse(error, QStringLiteral("unexpected argument \"%1\"").arg(positional.constFirst()));
    return true;
}

QString TCommandLine::HelpOrVersionText() const
{
    // Help wins when both options were given. The help lists what Parse registered, so Parse must
    // have run first.
    if (help)
        return FParser->helpText();
    return QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                         QCoreApplication::applicationVersion());
}
