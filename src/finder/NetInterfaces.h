#pragma once
// The machine's IPv4 interfaces as the device finder offers them: "address / broadcast" for
// every interface that is up and not loopback, and the local address that reaches a target.
#include <QByteArray>
#include <QList>
#include <vector>

struct TNetInterfaceEntry {
    quint32 Address = 0;
    quint32 Mask = 0;
    bool Up = false;
    bool Loopback = false;

    quint32 Broadcast() const { return (Address & Mask) | ~Mask; }
};

namespace NetInterfaces
{

constexpr int MaxEntries = 21; // further addresses are not listed
constexpr const char* Separator = " / ";

// One entry per IPv4 address of the machine, in the order the platform reports them.
std::vector<TNetInterfaceEntry> System();
// "address / broadcast" for each entry that is up and not loopback.
QList<QByteArray> Items(const std::vector<TNetInterfaceEntry>& entries);
// The address of the first entry that is up and on the network of address (loopback
// included), "0.0.0.0" when none is. A name counts as 255.255.255.255.
QByteArray LocalAddressFor(const QByteArray& address, const std::vector<TNetInterfaceEntry>& entries);

} // namespace NetInterfaces
