#pragma once
// TCommandLine: the program's command-line options: another configuration file, and a
// connection to make at start as if the connection dialog had been confirmed with it.
#include <QString>
#include <QStringList>
#include <optional>

struct TConnectTarget {
    bool tcp = false;
    QString host; // TCP: host name or numeric address
    int port = 0; // TCP port
    QString serialPort;
    std::optional<int> baud; // serial: kept from the configuration when not given
};

class TCommandLine
{
public:
    QString configFile;                    // empty: the file beside the program
    std::optional<TConnectTarget> connect; // none: start disconnected

    // Parses the arguments of the running application; --help and --version print and end
    // the program. Returns false with a message for an option that cannot be used.
    bool Parse(const QStringList& arguments, QString* error);

    // "tcp:HOST:PORT" or "serial:PORT[:BAUD]"; none with a message for anything else.
    static std::optional<TConnectTarget> ParseConnect(const QString& text, QString* error);
};
