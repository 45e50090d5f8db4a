#include "CalRig.h"

#include "Simulator.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace caltest
{

void ScriptedIndicator::Write(const QByteArray& data)
{
    const QByteArray answer = responder ? responder(data) : QByteArray();
    if (!answer.isEmpty())
        QTimer::singleShot(0, this, [this, answer] { RaiseReceive(answer + "\r\n"); });
}

bool SignalAnswer::EnterSignal(const QString& prompt, QByteArray& value)
{
    prompts << prompt;
    offered << value;
    if (ok)
        value = text;
    return ok;
}

CalRig::CalRig(std::unique_ptr<TIOIface> transport)
{
    link.ResponseTimeout = 20;
    link.LogTraffic = [this](const QByteArray& direction, const QByteArray& data) {
        if (direction == "out")
            sent << data;
    };
    if (transport) {
        link.InstallTransport(std::move(transport));
        link.ResetLink();
        link.Transport()->Open();
    }
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &tick, [this] { link.LinkTick([] {}); });
    tick.start();
}

CalRig::~CalRig()
{
    tick.stop();
    link.LogTraffic = nullptr;
}

std::unique_ptr<CalRig> CalRig::WithSimulator(kxsim::SimOptions options)
{
    options.tcpPort = 0;
    options.udpPort = -1;
    auto sim = std::make_unique<kxsim::Simulator>(options);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    auto socket = std::make_unique<TIOIfaceSocket>();
    socket->SetAddress(QStringLiteral("127.0.0.1"));
    socket->SetPort(sim->tcpPort());
    auto rig = std::make_unique<CalRig>(std::move(socket));
    rig->sim = std::move(sim);
    EXPECT_TRUE(kxtest::waitUntil([&] { return rig->link.Connected(); }));
    TdataM90& record = rig->settings.Working;
    record.UnitName = options.name;
    record.UnitSerial = options.serial;
    record.UnitVersion = options.version;
    return rig;
}

std::unique_ptr<CalRig> CalRig::Scripted(std::function<QByteArray(const QByteArray&)> responder)
{
    auto indicator = std::make_unique<ScriptedIndicator>();
    indicator->responder = std::move(responder);
    return std::make_unique<CalRig>(std::move(indicator));
}

void CalRig::SetCalibrating(bool busy)
{
    lockChanges << busy;
}

bool CalRig::ReadSettings()
{
    ++reads;
    pollBusyDuringRead = link.CalibrationBusy;
    if (onRead)
        onRead();
    return true;
}

} // namespace caltest
