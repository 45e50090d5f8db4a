/*
 * Builds the chain a test needs, from simulator through configuration file and data object to main
 * window, and records the traffic on the window's link. The simulator starts first because the
 * configuration names the port or pty it was given. Construction does not connect: a test calls
 * Connect() and then WaitForSent(), which runs the event loop so that window and simulator can
 * talk.
 */
#include "ViewerRig.h"

#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CommandLink.h"
#include "Instrument.h"
#include "Simulator.h"
#include "TestUtil.h"
#include "dmViewer.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

kxsim::SimOptions ViewerRig::TcpSim()
{
    kxsim::SimOptions options;
    // Port 0 lets the system pick a free port, which WriteConfig() reads back through tcpPort().
    options.tcpPort = 0;
    options.udpPort = -1;
    return options;
}

ViewerRig::ViewerRig(kxsim::SimOptions simOptions, bool serial, const QByteArray& general)
    : dir(kxtest::tempDir())
{
    if (serial) {
        simOptions.tcpPort = -1;
        simOptions.ptyPath = dir + "/ttyKX";
    }
    sim = std::make_unique<kxsim::Simulator>(simOptions);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    WriteConfig(serial, general);
    dat = std::make_unique<TdatViewer>(dir + "/vKX7300.ini");
    window = std::make_unique<TFrmMain>(*dat, QStringLiteral(KX_BIN_DIR "/vKX7300"));
    Record();
    window->show();
}

ViewerRig::~ViewerRig()
{
    // The window was built on *dat, so it has to go before dat.
    window.reset();
    dat.reset();
    sim.reset();
}

void ViewerRig::WriteConfig(bool serial, const QByteArray& general)
{
    QFile ini(dir + "/vKX7300.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Connection]\r\n");
    ini.write(serial ? "ConnectionType=0\r\n" : "ConnectionType=1\r\n");
    ini.write("SerialPort=" + sim->ptyPath().toLocal8Bit() + "\r\nBaudRate=9600\r\n");
    ini.write("TcpHostname=127.0.0.1\r\nTcpPort=" + QByteArray::number(sim->tcpPort()) + "\r\n");
    ini.write("TcpTimeout=20\r\nSerTimeout=20\r\n");
    // The extra lines land directly before [Options], so the last of them must end with a line
    // break or it would swallow that heading.
    ini.write("[General]\r\nBackgroundImage=vKX7300panel.jpg\r\n" + general +
              "[Options]\r\nFirstRun=0\r\nConfirmWrite=0\r\n");
}

void ViewerRig::Record()
{
    TCommandLink& link = window->Link();
    QObject::connect(&link, &TCommandLink::Traffic, &link,
                     [this](const QByteArray& direction, const QByteArray& data) {
                         if (direction == "out") {
                             sent << data;
                             // Appended together with sent, so sentAtTick[i] is the tick count at
                             // which sent[i] went out.
                             sentAtTick << ticks;
                         } else {
                             received << data;
                         }
                     });
    QObject::connect(&window->Instrument(), &TInstrument::Ticked, window.get(), [this] { ++ticks; });
}

void ViewerRig::Connect()
{
    window->ConnectWith(ReadComSettings(*dat));
}

bool ViewerRig::WaitForSent(int count, int timeoutMs)
{
    return kxtest::waitUntil([&] { return sent.size() >= count; }, timeoutMs);
}

QByteArray ViewerRig::LastDisplayReply() const
{
    for (auto it = received.crbegin(); it != received.crend(); ++it) {
        // Searches from the newest entry back; 20 bytes without the terminator mark display data,
        // so a 21-byte entry matches.
        const QByteArray reply = it->chopped(1);
        if (reply.size() == 20)
            return reply;
    }
    return {};
}
