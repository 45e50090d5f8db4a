/*
 * Turns the program's arguments into the public fields of TCommandLine: help, version,
 * configuration file, connection target and chosen verb. Parse() gathers the options of the verbs
 * from CliVerbs() before parsing, then asks each verb whether it is wanted. ConnectValues later
 * lays the parsed target over the configured connection.
 */
#include "CommandLine.h"

#include "CliVerbs.h"
#include "ComSettings.h"
#include "ComSettingsConfig.h"

#include <QCommandLineParser>
#include <climits>

namespace
{

std::optional<int> ToNumber(const QString& text, int min, int max)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<TConnectTarget> ParseTcp(const QString& rest)
{
    // The last colon splits off the port, so a host may hold colons: "::1:2222" gives host "::1"
    // and port 2222. A missing colon or an empty host is refused.
    const int colon = rest.lastIndexOf(':');
    if (colon <= 0)
        return std::nullopt;
    const auto port = ToNumber(rest.mid(colon + 1), 1, 65535);
    if (!port)
        return std::nullopt;
    TConnectTarget target;
    target.tcp = true;
    target.host = rest.left(colon);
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
    // "/dev/ttyS0:9600" splits into port and baud. A path ending in ":1.0-port0" has no number
    // after its last colon and stays whole. "COM3:fast" is no path, so it goes into the branch and
    // fails as a bad baud rate. Zero counts as digits here so that "/dev/ttyS0:0" is refused
    // rather than taken as a path.
    const bool digitsAfter = colon >= 0 && ToNumber(rest.mid(colon + 1), 0, INT_MAX).has_value();
    if (colon >= 0 && (digitsAfter || !rest.startsWith(QLatin1Char('/')))) {
        target.baud = ToNumber(rest.mid(colon + 1), 1, 10'000'000);
        if (!target.baud)
            return std::nullopt;
        target.serialPort = rest.left(colon);
    }
    if (target.serialPort.isEmpty())
        return std::nullopt;
    return target;
}

} // namespace

std::optional<TConnectTarget> TCommandLine::ParseConnect(const QString& text, QString* error)
{
    std::optional<TConnectTarget> target;
    if (text.startsWith(QLatin1String("tcp:")))
        target = ParseTcp(text.mid(4));
    else if (text.startsWith(QLatin1String("serial:")))
        target = ParseSerial(text.mid(7));
    if (!target && error)
        *error = QStringLiteral("--connect %1: expected tcp:HOST:PORT or serial:PORT[:BAUD]").arg(text);
    return target;
}

TComSettings TCommandLine::ConnectValues(const TdatViewer& dat, const TConnectTarget& target)
{
    // Starting from the configuration keeps what the target can't express, such as parity and unit
    // address; the baud rate also stays unless one was given.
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

TCommandLine::~TCommandLine() = default;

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
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("Use FILE as the configuration file."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption connectOption(
        QStringLiteral("connect"),
        QStringLiteral("Connect at start (a verb: connect with): tcp:HOST:PORT or serial:PORT[:BAUD]."),
        QStringLiteral("TARGET"));
    const QCommandLineOption yesOption(QStringLiteral("yes"),
                                       QStringLiteral("Answer Yes to every question a verb asks."));
    parser.addOptions({configOption, connectOption, yesOption});
    for (const TCliVerb& v : CliVerbs())
        parser.addOptions(v.options);
    // Unlike process(), parse() neither prints nor exits on a bad option, which leaves the
    // reporting to the caller.
    if (!parser.parse(arguments)) {
        if (error)
            *error = parser.errorText();
        return false;
    }
    // addHelpOption() also adds --help-all, which has to be asked for by name.
    help = parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"));
    version = parser.isSet(versionOption);
    configFile = parser.value(configOption);
    yes = parser.isSet(yesOption);
    if (parser.isSet(connectOption)) {
        connect = ParseConnect(parser.value(connectOption), error);
        if (!connect)
            return false;
    }
    for (const TCliVerb& v : CliVerbs()) {
        if (!v.wants(parser))
            continue;
        // A second wanted verb is an error. With none wanted, verb isn't set here and parsing
        // still succeeds.
        if (verb) {
            if (error)
                *error = QStringLiteral("--%1 and --%2 cannot run together").arg(verb->name, v.name);
            return false;
        }
        verb = &v;
    }
    return true;
}

void TCommandLine::ShowHelpOrVersion()
{
    // showHelp() and showVersion() end the process, so help wins when both were given.
    if (help)
        FParser->showHelp(0);
    FParser->showVersion();
}
