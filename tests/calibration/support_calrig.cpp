/*
 * Joins a command link to a transport, drives it from a timer and plays the window for the
 * calibration frame, recording what it is asked to do. Outgoing traffic is collected in one list,
 * which the tests read back. The two factories differ only in the far end: a simulator reached
 * over TCP, or a transport that answers from a function. The link moves on only while the event
 * loop runs, since each tick comes from the timer.
 */
#include "CalRig.h"

#include "FailureBoxes.h"
#include "RecordingTransport.h"
#include "Simulator.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace caltest
{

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
    // The time-out counts ticks: 20 of them at 10 ms make 200 ms.
    link.SetResponseTimeout(20);
    QObject::connect(&link, &TCommandLink::Traffic, &link,
                     [this](const QByteArray& direction, const QByteArray& data) {
                         if (direction == "out")
                             sent << data;
                     });
    if (transport) {
        link.InstallTransport(std::move(transport));
        link.ResetLink();
        link.Transport()->Open();
    }
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &tick, [this] { link.LinkTick([] {}); });
    tick.start();
    // The window's boxes for the link's failures.
    kx::ShowTransactionFailures(link, &tick);
}

CalRig::~CalRig()
{
    // The list of sent commands is declared after the link and so destroyed before it. Without the
    // disconnect, traffic from a closing link would be appended to a list that is gone.
    tick.stop();
    QObject::disconnect(&link, &TCommandLink::Traffic, nullptr, nullptr);
}

std::unique_ptr<CalRig> CalRig::WithSimulator(kxsim::SimOptions options)
{
    // With port 0 the system picks a free port, which is read back from the simulator once it has
    // started.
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
    // The record takes the simulator's identity, so a backup restored to the same rig shows no
    // difference of model or serial number.
    TdataM90& record = rig->settings.Working;
    record.UnitName = options.name;
    record.UnitSerial = options.serial;
    record.UnitVersion = options.version;
    return rig;
}

std::unique_ptr<CalRig> CalRig::Scripted(std::function<QByteArray(const QByteArray&)> responder)
{
    // Answers each command (as written, terminator included) with a line of its own.
    auto indicator = std::make_unique<kxtest::RecordingTransport>();
    indicator->responder = [responder = std::move(responder)](const QByteArray& command) {
        // An empty answer stays empty, without a line end, and so stands for silence.
        const QByteArray answer = responder ? responder(command) : QByteArray();
        return answer.isEmpty() ? answer : answer + "\r\n";
    };
    return std::make_unique<CalRig>(std::move(indicator));
}

void CalRig::SetCalibrating(bool busy)
{
    lockChanges << busy;
}

bool CalRig::ReadSettings()
{
    ++reads;
    // Taken before the hook runs, so the hook cannot change what is recorded.
    pollBusyDuringRead = link.CalibrationBusy();
    if (onRead)
        onRead();
    return true;
}

} // namespace caltest
