// --discover [ADDRESS] [--wait MS]: the Device Finder's search without a window. The request goes
// to ADDRESS, or to the broadcast address of every listed interface; every answer that arrives
// within the wait is one line on standard output, under a line of column titles.
#include "CliVerbs.h"
#include "DiscoverRun.h"
#include "NetInterfaces.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// One answer as a JSON object, its fields named as the answer names them (and "ip", the address
// it came from): {"ip":"10.0.0.7","class":"...","name":"...","serialnumber":"...",...}.
QByteArray DeviceJson(const TQuorvikDevice& device)
{
    // Latin-1 turns each byte into one character, so bytes outside ASCII still give valid text.
    // The values are strings throughout, the TCP port included. QJsonObject sorts its keys, so the
    // order here does not set the order printed.
    const QJsonObject object{{QStringLiteral("ip"), QString::fromLatin1(device.IPAddress)},
                             {QStringLiteral("class"), QString::fromLatin1(device.DeviceClass)},
                             {QStringLiteral("name"), QString::fromLatin1(device.DeviceName)},
                             {QStringLiteral("serialnumber"), QString::fromLatin1(device.SerialNumber)},
                             {QStringLiteral("version"), QString::fromLatin1(device.SoftwareVersion)},
                             {QStringLiteral("customid"), QString::fromLatin1(device.CustomID)},
                             {QStringLiteral("macaddress"), QString::fromLatin1(device.MACAddress)},
                             {QStringLiteral("tcpport"), QString::fromLatin1(device.TCPPort)},
                             {QStringLiteral("hostname"), QString::fromLatin1(device.HostName)}};
    // The compact form has no line breaks, which keeps one answer to one line for programs that
    // read line by line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

int RunDiscover(TCliContext& context)
{
    TDiscoverOptions options;
    // --discover takes no value of its own, so the optional ADDRESS arrives as a positional
    // argument.
    const QStringList addresses = context.options.positionalArguments();
    if (addresses.size() > 1)
        throw TCliUsageError(
            QStringLiteral("--discover: one ADDRESS at most, not \"%1\"").arg(addresses.join(' ')));
    if (!addresses.isEmpty())
        options.Address = addresses.first().toLatin1();
    // The value already in options is passed along as the default. The upper bound, 3,600,000 ms,
    // is one hour and fits an int.
    options.WaitMs =
        int(CliNumberOption(context.options, QStringLiteral("wait"), 0, 3'600'000, options.WaitMs, true));
    // The bounds are the port numbers a quint16 can hold, without 0, so the narrowing loses
    // nothing.
    options.Port = quint16(
        CliNumberOption(context.options, QStringLiteral("discover-port"), 1, 65535, options.Port, true));
    options.OnSend = [&context](const TDeviceDiscovery::TTarget& target) {
        context.Progress(QStringLiteral("Asking %1 from %2")
                             .arg(QString::fromLatin1(target.Remote), QString::fromLatin1(target.Local)));
    };
    // The whole list is collected before the first line is printed. options and context both
    // outlive this call, so OnSend may hold context by reference.
    const std::vector<TQuorvikDevice> devices = DiscoverDevices(options, NetInterfaces::System());
    // With no answers the JSON form prints nothing at all, so a reader must accept empty output.
    if (context.options.isSet(QStringLiteral("json")))
        for (const TQuorvikDevice& device : devices)
            context.out << QString::fromUtf8(DeviceJson(device)) << '\n';
    else
        context.out << QString::fromLatin1(DeviceTable(devices));
    // The JSON lines end in a plain newline, which does not flush. Flushing here puts the answers
    // ahead of the count when both streams go to one terminal.
    context.out.flush();
    context.Progress(devices.size() == 1 ? QStringLiteral("1 answer")
                                         : QStringLiteral("%1 answers").arg(devices.size()));
    // Finding no indicator is a result and not an error, so it also ends with 0.
    return 0;
}

} // namespace

TCliVerb CliDiscoverVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("discover");
    // The defaults named in these texts are plain words. The run takes its values from
    // TDiscoverOptions, so a change there must be repeated here.
    verb.options << QCommandLineOption(
                        QStringLiteral("discover"),
                        QStringLiteral("Find indicators on the network as the Device Finder does: "
                                       "ask ADDRESS (given after the options), or the broadcast "
                                       "address of every network interface, and print one "
                                       "tab-separated line per answer. Connects to nothing."))
                 << QCommandLineOption(QStringLiteral("wait"),
                                       QStringLiteral("With --discover: collect answers for MS milliseconds "
                                                      "(default 1500)."),
                                       QStringLiteral("MS"))
                 << QCommandLineOption(QStringLiteral("discover-port"),
                                       QStringLiteral("With --discover: the indicators' discovery UDP port "
                                                      "(default 2244)."),
                                       QStringLiteral("PORT"));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("discover")); };
    verb.run = RunDiscover;
    // Lets ADDRESS through as a positional argument, which RunDiscover then limits to one.
    verb.takesArguments = true;
    return verb;
}
