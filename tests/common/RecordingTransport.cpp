/*
 * Write() logs the bytes first and then asks the responder, whose non-empty answer is delivered by
 * a queued call.
 */
#include "RecordingTransport.h"

#include <QTimer>

namespace kxtest
{

RecordingTransport::RecordingTransport(std::shared_ptr<QList<QByteArray>> wire) : FWire(std::move(wire)) {}

void RecordingTransport::Open()
{
    connected = true;
    if (announceOpen)
        RaiseConnect();
}

void RecordingTransport::Close()
{
    connected = false;
    RaiseDisconnect();
}

void RecordingTransport::Write(const QByteArray& data)
{
    written << data;
    if (FWire)
        *FWire << data;
    if (!responder)
        return;
    const QByteArray answer = responder(data);
    // With this as the context object, Qt drops a pending answer if the transport is destroyed
    // first.
    if (!answer.isEmpty())
        QTimer::singleShot(0, this, [this, answer] { RaiseReceive(answer); });
}

} // namespace kxtest
