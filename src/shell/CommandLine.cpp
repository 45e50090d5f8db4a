#include "CommandLine.h"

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

bool TCommandLine::Parse(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KX7300 Viewer"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("Use FILE as the configuration file."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption connectOption(
        QStringLiteral("connect"), QStringLiteral("Connect at start: tcp:HOST:PORT or serial:PORT[:BAUD]."),
        QStringLiteral("TARGET"));
    parser.addOption(configOption);
    parser.addOption(connectOption);
    parser.process(arguments);
    configFile = parser.value(configOption);
    if (parser.isSet(connectOption)) {
        connect = ParseConnect(parser.value(connectOption), error);
        if (!connect)
            return false;
    }
    return true;
}
