// "&Device Finder..." from the main window: a device chosen with Connect becomes the TCP
// connection the connection dialog opens with; Close keeps only the interface text; while
// connected nothing can be chosen.
#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CommandLink.h"
#include "DeviceFinderMenu.h"
#include "FinderPeers.h"
#include "FrmMain.h"
#include "MainMenus.h"
#include "NetDevices.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "comdialog.h"
#include "dmViewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// The stored connection is not TCP, and its host and port differ from those of the device double,
// so a test can tell a value the finder wrote from one it kept.
QString WriteConfig()
{
    const QString name = kxtest::tempDir() + "/vKX7300.ini";
    QFile ini(name);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[Connection]\r\nConnectionType=0\r\nSerialPort=COM3\r\nTcpHostname=10.0.0.9\r\nTcpPort=4000\r\n"
        "[DeviceFinder]\r\nAddress=127.0.0.1\r\n"
        "[General]\r\nBackgroundImage=vKX7300panel.jpg\r\n[Options]\r\nFirstRun=0\r\n");
    return name;
}

// Runs action on the first modal window of type T once it is shown.
template <class T> void WhenShown(std::function<void(T&)> action)
{
    // The code that opens a modal window gets control back only after the window closes, so the
    // action has to be armed beforehand. Every 5 ms the timer looks at the active modal window and
    // keeps waiting while there is none or it is of another type, so waits for two different
    // windows can be armed together.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (auto* shown = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs: an action may spin the event loop itself, as
            // FindAndChoose does, and the timer would then run it a second time. The timer is
            // inside its own signal here, hence deleteLater.
            timer->stop();
            timer->deleteLater();
            action(*shown);
        }
    });
    timer->start(5);
}

class DeviceFinderMenuTest : public ::testing::Test
{
protected:
    DeviceFinderMenuTest() : dat(WriteConfig())
    {
        window.show();
        // The double's port is picked by the system, so the finder has to be told where to send.
        window.findChild<TDeviceFinderMenu*>("DeviceFinderMenu")->DiscoveryPort = device.port();
    }

    // Opens the finder from the menu, finds the device on loopback and chooses its row.
    void FindAndChoose(const std::function<void(TfrmNetworkDevices&)>& then)
    {
        // Armed before trigger() below. interfaceText and offCentre are taken first, while the
        // finder is still as it opened.
        WhenShown<TfrmNetworkDevices>([this, then](TfrmNetworkDevices& finder) {
            interfaceText = finder.InterfaceText();
            offCentre = finder.frameGeometry().center() - window.frameGeometry().center();
            finder.BtnFind->click();
            EXPECT_TRUE(
                kxtest::waitUntil([&] { return finder.StringGridNetDevices->rowCount() == 1; }, 3000));
            finder.StringGridNetDevices->setCurrentCell(0, 1);
            then(finder);
        });
        window.Menus().DeviceFinder1->trigger();
    }

    kxtest::ScriptedDialogs dialogs;
    findertest::DeviceDouble device;
    // Declared before window, which works on this same object; members are destroyed in reverse
    // order, so dat outlives the window.
    TdatViewer dat;
    TFrmMain window{dat, QStringLiteral(KX_BIN_DIR "/vKX7300")};
    QByteArray interfaceText;
    QPoint offCentre;
};

TEST_F(DeviceFinderMenuTest, ConnectWritesTheDeviceIntoTheConfigurationAndOpensTheConnectionDialog)
{
    // Both cases run on one configuration, and their order matters: "22x" leaves the 4000 from the
    // file, then "2222" replaces it. The other way round, "22x" would leave 2222.
    const struct {
        QByteArray tcpport;
        int storedPort;
    } cases[] = {{"22x", 4000}, {"2222", 2222}}; // a port that is no number keeps the old one
    for (const auto& c : cases) {
        device.answers = {findertest::answer("<tcpport>" + c.tcpport + "</tcpport>")};
        QString host, port;
        bool tcp = false;
        // Armed ahead of the finder, since the connection dialog opens once Connect has closed it.
        // The dialog is cancelled, so the values checked in dat below were written by the finder
        // and not by accepting the dialog.
        WhenShown<TFrmComDialog>([&](TFrmComDialog& d) {
            tcp = d.RBTcp->isChecked();
            host = d.EdtIndHostname->text();
            port = d.EdtTcpPort->text();
            d.BtnCancel->click();
        });
        FindAndChoose([](TfrmNetworkDevices& finder) { finder.BtnConnect->click(); });
        EXPECT_EQ(interfaceText, "127.0.0.1") << "from the configuration";
        // Across, the test screen is narrower than the finder, which then keeps to the screen.
        EXPECT_LE(std::abs(offCentre.y()), 1) << "centred over the main window";
        EXPECT_EQ(dat.ConnectionType(), 1);
        EXPECT_EQ(dat.TcpHostname(), "127.0.0.1");
        EXPECT_EQ(dat.TcpPort(), c.storedPort) << c.tcpport.constData();
        EXPECT_TRUE(tcp);
        EXPECT_EQ(host, "127.0.0.1");
        EXPECT_EQ(port, QString::number(c.storedPort));
        EXPECT_EQ(dat.SerialPort(), "COM3");
        EXPECT_EQ(dat.DeviceFinderAddress(), "127.0.0.1");
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(DeviceFinderMenuTest, CloseKeepsTheConnectionAndStoresOnlyTheInterfaceText)
{
    device.answers = {findertest::answer("<tcpport>2222</tcpport>")};
    FindAndChoose([](TfrmNetworkDevices& finder) {
        // Changed only after the search, which ran with the configured address, so the text stored
        // at the end shows what the box held at Close.
        finder.CBInterfaces->setEditText(QStringLiteral("127.0.0.1 / 127.255.255.255"));
        finder.BtnClose->click();
    });
    EXPECT_EQ(dat.ConnectionType(), 0);
    EXPECT_EQ(dat.TcpHostname(), "10.0.0.9");
    EXPECT_EQ(dat.TcpPort(), 4000);
    EXPECT_EQ(dat.DeviceFinderAddress(), "127.0.0.1 / 127.255.255.255");
    EXPECT_FALSE(window.Link().Connected());
}

TEST_F(DeviceFinderMenuTest, WhileConnectedADeviceCannotBeChosen)
{
    auto sim = findertest::startSimulator("SIM-1");
    TComSettings values = ReadComSettings(dat);
    values.Tcp = true;
    values.TcpHostname = "127.0.0.1";
    values.TcpPort = sim->tcpPort();
    window.ConnectWith(values);
    // Without a connection the checks below would test the unconnected case, so the test stops
    // here.
    ASSERT_TRUE(kxtest::waitUntil([&] { return window.Link().Connected(); }, 5000));
    device.answers = {findertest::answer("<tcpport>2222</tcpport>")};
    // Both start as true, so the test also fails if the finder never opens and the callback never
    // runs.
    bool connectEnabled = true;
    bool webEnabled = true;
    FindAndChoose([&](TfrmNetworkDevices& finder) {
        connectEnabled = finder.BtnConnect->isEnabled();
        webEnabled = finder.BtnWeb->isEnabled();
        finder.BtnClose->click();
    });
    EXPECT_FALSE(connectEnabled);
    EXPECT_FALSE(webEnabled);
    EXPECT_TRUE(window.Link().Connected());
    // Still the simulator's port that ConnectWith stored, not the 2222 of the answer.
    EXPECT_EQ(dat.TcpPort(), sim->tcpPort());
}

} // namespace
