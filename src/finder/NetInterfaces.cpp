/*
 * Reads the machine's IPv4 addresses into plain entries, then formats or searches such a list.
 * Only System touches the platform; the other functions work on the entries passed in.
 */
#include "NetInterfaces.h"
#include "QuorvikNMUDP.h"

#include <QNetworkInterface>

namespace NetInterfaces
{

std::vector<TNetInterfaceEntry> System()
{
    std::vector<TNetInterfaceEntry> entries;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& a : iface.addressEntries()) {
            if (a.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            // The limit counts interfaces that are down and loopback ones too, since Items filters
            // them later.
            if (int(entries.size()) == MaxEntries)
                return entries;
            entries.push_back({a.ip().toIPv4Address(), a.netmask().toIPv4Address(),
                               iface.flags().testFlag(QNetworkInterface::IsUp),
                               iface.flags().testFlag(QNetworkInterface::IsLoopBack)});
        }
    }
    return entries;
}

QList<QByteArray> Items(const std::vector<TNetInterfaceEntry>& entries)
{
    QList<QByteArray> items;
    // Address 0x0A000005 with mask 0xFFFFFF00 gives broadcast 0x0A0000FF.
    for (const TNetInterfaceEntry& e : entries)
        if (e.Up && !e.Loopback)
            items.append(DottedAddress(e.Address) + Separator + DottedAddress(e.Broadcast()));
    return items;
}

QByteArray LocalAddressFor(const QByteArray& address, const std::vector<TNetInterfaceEntry>& entries)
{
    quint32 a = 0xffffffff;
    ParseDottedAddress(address, &a);
    // Compares network parts under the entry's own mask: with 0xFFFFFF00, 0x0A000005 and
    // 0x0A000037 both reduce to 0x0A000000 and match. The first match wins, so order matters.
    for (const TNetInterfaceEntry& e : entries)
        if (e.Up && (e.Address & e.Mask) == (a & e.Mask))
            return DottedAddress(e.Address);
    return "0.0.0.0";
}

} // namespace NetInterfaces
