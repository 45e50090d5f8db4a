#pragma once
// A transport the test drives: records what is written, answers through a responder from a
// queued call (like a real device, never inside Write), or stays silent.
#include "IOIface.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>

namespace kxtest
{

// Answers one command (as written) with the bytes to send back; empty: stays silent.
using Responder = std::function<QByteArray(const QByteArray& command)>;

class RecordingTransport final : public TIOIface
{
public:
    // What is written also goes to the shared list, which outlives a transport the link frees.
    explicit RecordingTransport(std::shared_ptr<QList<QByteArray>> wire = nullptr);

    bool connected = true;
    bool announceOpen = true; // Open reports the connection (the owner's connect handler runs)
    QList<QByteArray> written;
    Responder responder;

    bool Connected() const override { return connected; }
    void Open() override;
    void Close() override;
    void Write(const QByteArray& data) override;
    QString Description() const override { return QStringLiteral("fake"); }
    void Feed(const QByteArray& data) { RaiseReceive(data); }

protected:
    QByteArray ReadAvailable() override { return {}; }

private:
    std::shared_ptr<QList<QByteArray>> FWire;
};

} // namespace kxtest
