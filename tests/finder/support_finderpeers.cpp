/*
 * Loopback helpers for the finder tests: a UDP peer that records each request with its sender and
 * replies with its list of answers, a port picker, an XML answer builder and a simulator starter.
 * The peer works from its socket's readyRead signal, so requests and answers move only while an
 * event loop runs.
 */
#include "FinderPeers.h"

#include <QNetworkDatagram>
#include <gtest/gtest.h>

namespace findertest
{

// The probe closes on return, so the port is free for the caller to bind but is not reserved.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    return probe.localPort();
}

DeviceDouble::DeviceDouble(QList<QByteArray> answersToSend) : answers(std::move(answersToSend))
{
    EXPECT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [this] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            requests.append(d.data());
            senders.append(d.senderAddress());
            // Read anew for each datagram, so a test may replace answers between searches.
            for (const QByteArray& a : answers)
                socket.writeDatagram(a, d.senderAddress(), quint16(d.senderPort()));
        }
    });
}

void DeviceDouble::sendTo(quint16 port, const QByteArray& datagram)
{
    socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
}

QByteArray answer(const QByteArray& elements)
{
    return "<?xml version=\"1.0\"?><quorvik><device>" + elements + "</device></quorvik>";
}

std::unique_ptr<kxsim::Simulator> startSimulator(const QByteArray& serial)
{
    kxsim::SimOptions o;
    o.tcpPort = 0;
    o.udpPort = 0;
    o.loadScript = "0:0";
    o.serial = serial;
    auto sim = std::make_unique<kxsim::Simulator>(o);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    return sim;
}

} // namespace findertest
