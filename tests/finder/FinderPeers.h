#pragma once
// Peers of the device finder over loopback: a device double that answers the discovery
// request with the datagrams a test gives it, and a simulator that answers for real.
#include "SimOptions.h"
#include "Simulator.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QUdpSocket>
#include <memory>

namespace findertest
{

// A UDP port that was free a moment ago.
quint16 freeUdpPort();

// Answers every request on 127.0.0.1 with each of answers, in order, and keeps the requests.
class DeviceDouble
{
public:
    explicit DeviceDouble(QList<QByteArray> answers = {});
    quint16 port() const { return socket.localPort(); }
    void sendTo(quint16 port, const QByteArray& datagram);

    QList<QByteArray> answers;
    QList<QByteArray> requests;
    QList<QHostAddress> senders;
    QUdpSocket socket;
};

// The answer of a device: <quorvik><device>...elements...</device></quorvik>.
QByteArray answer(const QByteArray& elements);

// A simulator on 127.0.0.1 with TCP and discovery on free ports.
std::unique_ptr<kxsim::Simulator> startSimulator(const QByteArray& serial);

} // namespace findertest
