#pragma once
// The calibration actions against an indicator: the in-process simulator over TCP, or a
// scripted indicator for exact answer sequences; the link ticks every 10 ms as in the window,
// and the rig stands in for the window (lock, LCD, settings read, report).
#include "CalibrationFrame.h"
#include "CalibrationHost.h"
#include "CommandLink.h"
#include "IOIface.h"
#include "MvEntry.h"
#include "ScriptedDialogs.h"
#include "SettingsModel.h"
#include "SimOptions.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "Printers.h"
#include <ostream>

namespace kxsim
{
class Simulator;
}

namespace caltest
{

// The mV/V dialog's stand-in: answers with the text given, or cancels.
class SignalAnswer final : public TMvEntry
{
public:
    QByteArray text = "0.5000";
    bool ok = true;
    QStringList prompts;
    QList<QByteArray> offered;
    bool EnterSignal(const QString& prompt, QByteArray& value) override;
};

class CalRig final : public TCalibrationHost
{
public:
    // Without a transport: not connected.
    explicit CalRig(std::unique_ptr<TIOIface> transport = {});
    ~CalRig() override;
    static std::unique_ptr<CalRig> WithSimulator(kxsim::SimOptions options = {});
    static std::unique_ptr<CalRig> Scripted(std::function<QByteArray(const QByteArray&)> responder);

    // Commands sent from index from on, as they went out.
    QList<QByteArray> Sent(int from = 0) const { return sent.mid(from); }
    int CountSent(const QByteArray& command) const { return sent.count(command); }

    void SetCalibrating(bool busy) override;
    void ShowCalibrationDisplay(const QByteArray& displayData) override { lcd = displayData; }
    void UpdateStatusText() override { ++statusUpdates; }
    bool ReadSettings() override;
    void ReportCalibration(const QString& text) override { reports << text; }

    kxtest::ScriptedDialogs dialogs;
    std::unique_ptr<kxsim::Simulator> sim;
    TCommandLink link;
    TSettingsModel settings;
    TCalibrationFrame frame{link, settings, *this};
    QTimer tick;
    QList<QByteArray> sent;
    QList<bool> lockChanges; // every SetCalibrating, in order
    QByteArray lcd;
    QStringList reports;
    int reads = 0;
    int statusUpdates = 0;
    bool pollBusyDuringRead = false; // CalibrationBusy still set when the settings were read
    std::function<void()> onRead;
};

} // namespace caltest
