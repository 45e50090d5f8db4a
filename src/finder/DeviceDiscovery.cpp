/*
 * Broadcasts or sends one fixed request over UDP and turns what comes back into devices.
 * SendDiscovery empties the list, points the single socket at its target and sends; answers come
 * back later through the socket's callback, which parses, stores and then announces each one.
 */
#include "DeviceDiscovery.h"
#include "QuorvikNMUDP.h"

#include <QRandomGenerator>

const QByteArray TDeviceDiscovery::Request = "BlahBlah";

TDeviceDiscovery::TDeviceDiscovery(quint16 port, QObject* parent)
    : QObject(parent), FPort(port), FNMUDPSock(new TQuorvikNMUDP(this))
{
    FNMUDPSock->OnDataReceived = [this](TQuorvikNMUDP* sender, int n, const QByteArray& from, int fromPort) {
        NMUDPSockDataReceived(sender, n, from, fromPort);
    };
    FNMUDPSock->SetLocalHost("0.0.0.0");
    // bounded() excludes its limit: it gives 0 to 64510, so the port is at most 65534.
    FNMUDPSock->SetLocalPort(1024 + int(QRandomGenerator::global()->bounded(64511)));
}

TDeviceDiscovery::TTarget TDeviceDiscovery::TargetFor(const QByteArray& interfaceText,
                                                      const std::vector<TNetInterfaceEntry>& entries)
{
    // "a / b" splits at index 1, and the remote part starts after the three separator characters,
    // at index 4.
    const qsizetype split = interfaceText.indexOf(NetInterfaces::Separator);
    if (split >= 0)
        return {interfaceText.left(split),
                interfaceText.mid(split + qsizetype(qstrlen(NetInterfaces::Separator)))};
    return {NetInterfaces::LocalAddressFor(interfaceText, entries), interfaceText};
}

void TDeviceDiscovery::SendDiscovery(const QByteArray& remote, const QByteArray& local)
{
    // Cleared before the send, so a send that throws leaves an empty list, not the previous
    // search's devices.
    FDevices.clear();
    FNMUDPSock->SetLocalHost(local);
    FNMUDPSock->SetRemoteHost(remote);
    FNMUDPSock->SetRemotePort(FPort);
    FNMUDPSock->SendData(Request);
}

void TDeviceDiscovery::Stop()
{
    FNMUDPSock->Close();
}

void TDeviceDiscovery::NMUDPSockDataReceived(TQuorvikNMUDP* sender, int, const QByteArray& fromIP, int)
{
    QByteArray buffer;
    int length = 0;
    sender->ReadData(buffer, length);
    TQuorvikDevice device;
    // When the cut removes the closing tag, ParseReply no longer sees a whole document and fills
    // in only the address.
    device.ParseReply(buffer.left(AnswerLimit), fromIP);
    FDevices.push_back(device);
    if (OnDevice)
        OnDevice(device);
}
