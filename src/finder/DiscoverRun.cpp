/*
 * Runs a device search to its end and returns the result, then formats it as text. The options
 * become a list of targets, each target gets its own TDeviceDiscovery, and their callbacks append
 * to one shared list while a local event loop runs for the wait. DeviceTable is separate and works
 * on any list of devices.
 */
#include "DiscoverRun.h"
#include "QuorvikNMUDP.h"
#include "ViewerError.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace
{

// Replaces character by character, so a carriage return and line feed pair becomes two spaces and
// the length stays the same.
QByteArray OneLine(QByteArray value)
{
    for (char& c : value)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return value;
}

std::vector<TDeviceDiscovery::TTarget> TargetsFor(const TDiscoverOptions& options,
                                                  const std::vector<TNetInterfaceEntry>& interfaces)
{
    std::vector<TDeviceDiscovery::TTarget> targets;
    // A given address makes exactly one target. Without one, a machine with no listed interface
    // gives no targets: nothing is sent, and the search still waits and returns an empty list.
    if (!options.Address.isEmpty()) {
        targets.push_back(TDeviceDiscovery::TargetFor(options.Address, interfaces));
        return targets;
    }
    for (const QByteArray& item : NetInterfaces::Items(interfaces))
        targets.push_back(TDeviceDiscovery::TargetFor(item, interfaces));
    return targets;
}

} // namespace

std::vector<TQuorvikDevice> DiscoverDevices(const TDiscoverOptions& options,
                                            const std::vector<TNetInterfaceEntry>& interfaces)
{
    // Declared before searches, so it is destroyed after the objects whose callbacks hold a
    // reference to it.
    std::vector<TQuorvikDevice> found;
    // One socket per interface, each bound to its interface's address, so answers to every
    // request keep arriving while the others go out.
    std::vector<std::unique_ptr<TDeviceDiscovery>> searches;
    for (const TDeviceDiscovery::TTarget& target : TargetsFor(options, interfaces)) {
        // Held by pointer because a QObject cannot be moved when the vector grows.
        auto& search = searches.emplace_back(std::make_unique<TDeviceDiscovery>(options.Port));
        search->OnDevice = [&found](const TQuorvikDevice& device) { found.push_back(device); };
        search->NMUDPSock().OnInvalidHost = [&target](bool&) {
            throw kx::ViewerError(QStringLiteral("Invalid Hostname/IP Address: ") +
                                  QString::fromLatin1(target.Remote));
        };
        if (options.OnSend)
            options.OnSend(target);
        search->SendDiscovery(target.Remote, target.Local);
    }
    QEventLoop loop;
    // The wait starts after the last request has gone out. A negative wait counts as 0, which
    // still enters the loop and quits at its first timeout.
    QTimer::singleShot(qMax(0, options.WaitMs), &loop, &QEventLoop::quit);
    loop.exec();
    return found;
}

QByteArray DeviceTable(const std::vector<TQuorvikDevice>& devices)
{
    QByteArray table = TQuorvikDevice::ColumnTitles().join('\t').toLatin1() + '\n';
    for (const TQuorvikDevice& device : devices) {
        QList<QByteArray> fields;
        for (const QByteArray& field : device.Fields())
            fields.append(OneLine(field));
        table += fields.join('\t') + '\n';
    }
    return table;
}
