#pragma once
// TDeviceDiscovery sends the discovery request and turns every datagram that comes back into
// a device, in the order of arrival. The network devices window and --discover both use it.
#include "NetInterfaces.h"
#include "QuorvikDevice.h"

#include <QObject>
#include <functional>
#include <vector>

class TQuorvikNMUDP;

class TDeviceDiscovery : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 2244;
    static constexpr int AnswerLimit = 1024; // a longer answer is cut
    static const QByteArray Request;

    struct TTarget {
        QByteArray Local;
        QByteArray Remote;
    };

    // The socket is bound to 0.0.0.0 and a random port from 1024 to 65534 from the start;
    // requests go to port (the devices' discovery port).
    explicit TDeviceDiscovery(quint16 port = DefaultPort, QObject* parent = nullptr);

    // Raised for every answer, after it joined Devices().
    std::function<void(const TQuorvikDevice& device)> OnDevice;

    // "local / remote" names both; any other text is the remote address (or a host name),
    // sent from the local address on its network.
    static TTarget TargetFor(const QByteArray& interfaceText, const std::vector<TNetInterfaceEntry>& entries);
    // Forgets the devices found so far, binds the socket to local (same port) and sends the
    // request to remote. Throws what the socket throws ("Null Remote Address", ...).
    void SendDiscovery(const QByteArray& remote, const QByteArray& local);

    // Ends a search whose host name is still being looked up and closes the socket, so no
    // answer arrives any more; the next SendDiscovery opens it again.
    void Stop();

    const std::vector<TQuorvikDevice>& Devices() const { return FDevices; }
    TQuorvikNMUDP& NMUDPSock() { return *FNMUDPSock; }
    quint16 Port() const { return FPort; }

private:
    void NMUDPSockDataReceived(TQuorvikNMUDP* sender, int numberBytes, const QByteArray& fromIP, int port);

    quint16 FPort;
    TQuorvikNMUDP* FNMUDPSock; // child
    std::vector<TQuorvikDevice> FDevices;
};
