// The Network Devices window against devices on loopback: the grid filled from a simulator's
// answer and from answers of every shape in order of arrival, a new search, the enabling of
// Connect and the web button, and the error boxes of Find Devices.
#include "DeviceDiscovery.h"
#include "FinderPeers.h"
#include "NetDevices.h"
#include "OpenBoxDialogs.h"
#include "QuorvikNMUDP.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

QStringList Row(const QTableWidget& grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells.append(grid.item(row, c) ? grid.item(row, c)->text() : QStringLiteral("<none>"));
    return cells;
}

class WindowTest : public ::testing::Test
{
protected:
    void Open(quint16 devicePort)
    {
        window = std::make_unique<TfrmNetworkDevices>(nullptr, devicePort);
        window->show();
        grid = window->StringGridNetDevices;
    }

    bool Find(const QByteArray& interfaceText, int rows)
    {
        window->SetInterfaceText(interfaceText);
        window->BtnFind->click();
        return kxtest::waitUntil([&] { return grid->rowCount() == rows; }, 3000);
    }

    kxtest::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmNetworkDevices> window;
    QTableWidget* grid = nullptr;
};

TEST_F(WindowTest, ASimulatorAnswersAUnicastRequestWithOneRow)
{
    auto sim = findertest::startSimulator("SIM-77");
    Open(sim->udpPort());
    EXPECT_EQ(window->windowTitle(), "Network Devices");
    EXPECT_EQ(window->size(), QSize(960, 305));
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c)
        titles.append(grid->horizontalHeaderItem(c)->text());
    EXPECT_EQ(titles, TQuorvikDevice::ColumnTitles());
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_EQ(grid->columnWidth(c), grid->viewport()->width() / 9) << c;

    ASSERT_TRUE(Find("127.0.0.1", 1)) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(window->Discovery().NMUDPSock().LocalHost(), "127.0.0.1") << "bound where the target is";
    EXPECT_EQ(Row(*grid, 0),
              QStringList({"127.0.0.1", "Weighing Indicator", "KX7300", "SIM-77", "R60u", "KX7300",
                           "00:1B:7A:00:12:34", QString::number(sim->tcpPort()), "kx7300"}));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(WindowTest, EveryDatagramIsARowInOrderOfArrivalAndANewSearchStartsANewList)
{
    QByteArray big = findertest::answer("<name>Big</name><customid>" + QByteArray(1100, 'x') + "</customid>");
    findertest::DeviceDouble device(
        {findertest::answer("<serialnumber>A</serialnumber><tcpport>2222</tcpport>"),
         findertest::answer("<serialnumber>B</serialnumber><tcpport>2223</tcpport>"),
         "<device><serialnumber>C</serialnumber></device>", findertest::answer("<serialnumber>D</serial>"),
         big});
    Open(device.port());
    EXPECT_FALSE(window->BtnConnect->isEnabled());
    EXPECT_FALSE(window->BtnWeb->isEnabled());

    ASSERT_TRUE(Find("127.0.0.1", 5));
    EXPECT_EQ(device.requests, QList<QByteArray>{"BlahBlah"});
    const QStringList onlyAddress{"127.0.0.1", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(Row(*grid, 0)[3], "A");
    EXPECT_EQ(Row(*grid, 1)[3], "B");
    EXPECT_EQ(Row(*grid, 2), onlyAddress) << "no quorvik";
    EXPECT_EQ(Row(*grid, 3), onlyAddress) << "not well-formed";
    EXPECT_EQ(Row(*grid, 4), onlyAddress) << "cut at 1024 bytes";
    EXPECT_TRUE(window->SelectedAddress().isEmpty()) << "nothing chosen yet";

    grid->setCurrentCell(1, 2);
    EXPECT_TRUE(window->BtnConnect->isEnabled());
    EXPECT_TRUE(window->BtnWeb->isEnabled());
    EXPECT_EQ(window->SelectedAddress(), "127.0.0.1");
    EXPECT_EQ(window->SelectedPort(), "2223");

    device.answers = {findertest::answer("<serialnumber>E</serialnumber>")};
    QTest::keyClick(window->CBInterfaces->lineEdit(), Qt::Key_Return); // Enter in the box searches
    ASSERT_TRUE(kxtest::waitUntil([&] { return grid->rowCount() == 1; }, 3000));
    EXPECT_EQ(device.requests.size(), 2);
    EXPECT_EQ(Row(*grid, 0)[3], "E");
    EXPECT_FALSE(window->BtnConnect->isEnabled()) << "the chosen row went with the old list";
    EXPECT_TRUE(window->SelectedAddress().isEmpty());
}

TEST_F(WindowTest, WithoutPermissionToConnectARowEnablesNothing)
{
    findertest::DeviceDouble device({findertest::answer("<tcpport>2222</tcpport>")});
    Open(device.port());
    window->SetConnectAllowed(false);
    ASSERT_TRUE(Find("127.0.0.1", 1));
    grid->setCurrentCell(0, 0);
    EXPECT_FALSE(window->BtnConnect->isEnabled());
    EXPECT_FALSE(window->BtnWeb->isEnabled());
    EXPECT_TRUE(window->SelectedPort().isEmpty());
}

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST_F(WindowTest, TheWebButtonOpensTheDevicesPage)
{
    findertest::DeviceDouble device({findertest::answer("<name>KX7300</name>")});
    Open(device.port());
    UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    ASSERT_TRUE(Find("127.0.0.1", 1));
    grid->setCurrentCell(0, 4);
    window->BtnWeb->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("http://127.0.0.1/")});
}

TEST_F(WindowTest, ANullRemoteAddressEndsTheSearchInTheErrorBox)
{
    findertest::DeviceDouble device;
    Open(device.port());
    for (const QByteArray text : {"0.0.0.0", "127.0.0.1 / 0.0.0.0"}) {
        dialogs.clear();
        window->SetInterfaceText(text);
        window->BtnFind->click();
        EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error), QStringList{"Null Remote Address."})
            << text.constData();
    }
    kxtest::spin(50);
    EXPECT_TRUE(device.requests.isEmpty());
}

TEST_F(WindowTest, AnUnknownHostNameIsShownThenTriedOnceMoreWhileAnswersKeepArriving)
{
    findertest::DeviceDouble device;
    Open(device.port());
    kxtest::OpenBoxDialogs boxes;
    int lookups = 0;
    window->Discovery().NMUDPSock().SetLookup(
        [&](const QString&, QObject*, std::function<void(const QHostAddress&)> done) {
            ++lookups;
            done(QHostAddress());
        });
    // The first box stays open until an answer that arrives meanwhile is in the grid.
    bool sent = false;
    boxes.closeWhen = [&] {
        if (boxes.texts.size() > 1)
            return true;
        if (!std::exchange(sent, true))
            device.sendTo(window->Discovery().NMUDPSock().BoundPort(),
                          findertest::answer("<name>Late</name>"));
        return grid->rowCount() == 1;
    };
    window->SetInterfaceText("no-such-indicator");
    window->BtnFind->click();
    EXPECT_FALSE(boxes.timedOut) << "the answer reached the grid while the box was open";
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(boxes.texts,
              QStringList({"Invalid Hostname/IP Address: no-such-indicator", "Host Lookup Canceled."}));
    EXPECT_EQ(Row(*grid, 0)[2], "Late");
}

} // namespace

#include "test_window.moc"
