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
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{

// Drives the dialog through its own widgets while a simulator or a device double answers on
// loopback. Each test creates its peer first, because Open needs that peer's port, and then starts
// a search by Find or a click. Datagrams reach the grid through the event loop, so rows are
// checked after a wait and not straight after the click. The fixture's ScriptedDialogs collects
// the message boxes; tests that look at what happens while a box is open or a look-up is pending
// add their own OpenBoxDialogs.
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
    // The grid pointer belongs to the window, so it is fetched again here and dangles once the
    // window is reset.
    void Open(quint16 devicePort)
    {
        window = std::make_unique<TfrmNetworkDevices>(nullptr, devicePort);
        window->show();
        grid = window->StringGridNetDevices;
    }

    // Returns as soon as the row count equals rows, or false when the time runs out. The match is
    // exact, but a row that arrives after it goes unnoticed, so rows must be the full number of
    // answers expected.
    bool Find(const QByteArray& interfaceText, int rows)
    {
        window->SetInterfaceText(interfaceText);
        window->BtnFind->click();
        return kxtest::waitUntil([&] { return grid->rowCount() == rows; }, 3000);
    }

    // Every title and value fits its column unclipped, and the columns fill the grid's width.
    void ExpectColumnsShowEveryValueWhole()
    {
        int total = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            // QTableView makes sizeHintForColumn protected while QAbstractItemView has it public;
            // the call through the base is virtual and still gives the table's own hint.
            EXPECT_GE(grid->columnWidth(c), static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c))
                << c;
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
            total += grid->columnWidth(c);
        }
        EXPECT_GE(total, grid->viewport()->width());
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order.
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
    ExpectColumnsShowEveryValueWhole();

    ASSERT_TRUE(Find("127.0.0.1", 1)) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(window->Discovery().NMUDPSock().LocalHost(), "127.0.0.1") << "bound where the target is";
    // The TCP port comes from the running simulator, while the other cells are fixed texts.
    EXPECT_EQ(Row(*grid, 0),
              QStringList({"127.0.0.1", "Weighing Indicator", "KX7300", "SIM-77", "R60u", "KX7300",
                           "00:1B:7A:00:12:34", QString::number(sim->tcpPort()), "kx7300"}));
    ExpectColumnsShowEveryValueWhole();
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(WindowTest, EveryDatagramIsARowInOrderOfArrivalAndANewSearchStartsANewList)
{
    // The 1100 filler bytes alone pass 1024, so the cut falls inside customid and takes the
    // closing tags with it; even the complete name before it must not show.
    QByteArray big = findertest::answer("<name>Big</name><customid>" + QByteArray(1100, 'x') + "</customid>");
    // One request brings all five answers: two good ones, one without the outer element, one whose
    // serialnumber is closed by the wrong tag, and the oversized one.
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

    // Rows 0 and 1 share an address but differ in port, so 2223 below proves that the chosen row
    // is read and not the first.
    grid->setCurrentCell(1, 2);
    EXPECT_TRUE(window->BtnConnect->isEnabled());
    EXPECT_TRUE(window->BtnWeb->isEnabled());
    EXPECT_EQ(window->SelectedAddress(), "127.0.0.1");
    EXPECT_EQ(window->SelectedPort(), "2223");

    device.answers = {findertest::answer("<serialnumber>E</serialnumber>")};
    QTest::keyClick(window->CBInterfaces->lineEdit(), Qt::Key_Return); // Enter in the box searches
    // The old list has five rows, so a count of one can only come from the new search.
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
    // Set before the search, so the row arrives while connecting is already forbidden. The answer
    // does carry port 2222, yet SelectedPort must stay empty.
    window->SetConnectAllowed(false);
    ASSERT_TRUE(Find("127.0.0.1", 1));
    grid->setCurrentCell(0, 0);
    EXPECT_FALSE(window->BtnConnect->isEnabled());
    EXPECT_FALSE(window->BtnWeb->isEnabled());
    EXPECT_TRUE(window->SelectedPort().isEmpty());
}

// QDesktopServices calls the handler's slot by its name, so this class needs Q_OBJECT, and with it
// the moc file included at the end.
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
    // A URL handler holds for the whole process, so it is removed before other tests run.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("http://127.0.0.1/")});
}

TEST_F(WindowTest, ANullRemoteAddressEndsTheSearchInTheErrorBox)
{
    findertest::DeviceDouble device;
    Open(device.port());
    // The second text puts the null address after a slash, behind a usable one, and must fail in
    // the same way.
    for (const QByteArray text : {"0.0.0.0", "127.0.0.1 / 0.0.0.0"}) {
        dialogs.clear();
        window->SetInterfaceText(text);
        window->BtnFind->click();
        EXPECT_EQ(dialogs.texts(kxtest::ScriptedDialogs::Shown::Error), QStringList{"Null Remote Address."})
            << text.constData();
    }
    // Gives a request sent by mistake time to reach the device; without this wait the empty list
    // would prove little.
    kxtest::spin(50);
    EXPECT_TRUE(device.requests.isEmpty());
}

TEST_F(WindowTest, AnUnknownHostNameIsShownThenTriedOnceMoreWhileAnswersKeepArriving)
{
    findertest::DeviceDouble device;
    Open(device.port());
    kxtest::OpenBoxDialogs boxes;
    int lookups = 0;
    // Calls done at once with a null address, which stands for a failed look-up, so the test does
    // not depend on the machine's name service.
    window->Discovery().NMUDPSock().SetLookup(
        [&](const QString&, QObject*, std::function<void(const QHostAddress&)> done) {
            ++lookups;
            done(QHostAddress());
        });
    // The first box stays open until an answer that arrives meanwhile is in the grid.
    bool sent = false;
    // Asked repeatedly while a box is open, hence the exchange, which sends the answer only once.
    // The first box closes when the row is there; with a second text recorded the condition is
    // true at once.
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

TEST_F(WindowTest, ControlCharactersInAnAnswerShowEscapedAndTheRowStaysOneLine)
{
    // The hostname literal is split after \x85 because a hex escape takes every hex digit that
    // follows, and the next letter, b, is one.
    findertest::DeviceDouble device(
        {findertest::answer("<name>Plain</name><tcpport>2222</tcpport>"),
         findertest::answer("<name>Line&#9;Feed&#13;</name><customid>&#1;&#27;</"
                            "customid><macaddress>00:1B:7A:00:12:34:56:78</macaddress>"
                            "<tcpport>2222&#10;</tcpport><hostname>a\x85"
                            "b\x7f</hostname>")});
    Open(device.port());
    ASSERT_TRUE(Find("127.0.0.1", 2));
    const QStringList row = Row(*grid, 1);
    EXPECT_EQ(row[2], "Line\\tFeed\\r");
    EXPECT_EQ(row[7], "2222\\n");
    // The references in the answer are decimal: 27 is hexadecimal 1B.
    EXPECT_EQ(row[5], "\\x01\\x1B");
    EXPECT_EQ(row[8], "a\\x85b\\x7F") << "C1 controls and DEL too";
    EXPECT_EQ(grid->rowHeight(1), grid->rowHeight(0)) << "one line, like a plain row";
    grid->setCurrentCell(1, 0);
    // The cell shows a backslash and an n, so the port must not be taken from the cell's displayed
    // text.
    EXPECT_EQ(window->SelectedPort(), "2222\n") << "Connect gets the value itself";
    ExpectColumnsShowEveryValueWhole();
}

// A look-up that takes its time: once it never answers before the window closes, once it
// answers on its own; the second through the look-up thread with a resolver that hangs.
TEST_F(WindowTest, FindDevicesWaitsForItsLookUpAndClosingEndsItWithoutATrace)
{
    struct Case {
        const char* name;
        bool threaded;
        bool closeWhileWaiting;
    };
    for (const Case c :
         {Case{"never answers, closed", false, true}, Case{"hung resolver, closed", true, true},
          Case{"answers after a while", false, false}}) {
        SCOPED_TRACE(c.name);
        findertest::DeviceDouble device({findertest::answer("<name>Found</name>")});
        Open(device.port());
        kxtest::OpenBoxDialogs boxes;
        // The threaded resolver changes these counters outside the test's thread, so they are
        // atomic.
        std::atomic<int> lookups{0};
        std::atomic<bool> release{false};
        std::atomic<int> resolved{0};
        // Becomes null when the look-up's context object is destroyed, which shows below that the
        // wait was taken down.
        QPointer<QObject> heldContext;
        std::function<void(const QHostAddress&)> heldDone;
        if (c.threaded) {
            // Hangs until release is set, and closing the window does not set it; the close has to
            // succeed with the resolver still blocked.
            window->Discovery().NMUDPSock().SetLookup(TQuorvikNMUDP::ThreadedLookup([&](const std::string&) {
                ++lookups;
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++resolved;
                return quint32(0);
            }));
        } else {
            window->Discovery().NMUDPSock().SetLookup(
                [&](const QString&, QObject* context, std::function<void(const QHostAddress&)> done) {
                    ++lookups;
                    heldContext = context;
                    heldDone = done;
                    // Answers at 300 ms, after the probe at 150 ms has looked at the waiting
                    // window. The context drops the timer if it is destroyed first.
                    if (!c.closeWhileWaiting)
                        QTimer::singleShot(300, context, [done] { done(QHostAddress::LocalHost); });
                });
        }
        bool enabledWhileWaiting = true;
        Qt::CursorShape cursorWhileWaiting = Qt::ArrowCursor;
        quint16 portWhileWaiting = 0;
        // Armed before the click, since the click on Find Devices returns only when the look-up
        // has ended or the window has closed; the probe runs in the event loop inside it.
        QTimer::singleShot(150, window.get(), [&] {
            enabledWhileWaiting = window->BtnFind->isEnabled();
            cursorWhileWaiting = window->cursor().shape();
            portWhileWaiting = window->Discovery().NMUDPSock().BoundPort();
            QTest::keyClick(window->CBInterfaces->lineEdit(), Qt::Key_Return); // no second search
            window->BtnFind->click();
            if (c.closeWhileWaiting)
                window->BtnClose->click();
        });
        window->SetInterfaceText("slow-indicator");
        QElapsedTimer clock;
        clock.start();
        window->BtnFind->click();

        EXPECT_FALSE(enabledWhileWaiting);
        EXPECT_EQ(cursorWhileWaiting, Qt::BusyCursor);
        // Still one, although Enter and a second click came during the wait.
        EXPECT_EQ(lookups, 1);
        EXPECT_TRUE(window->BtnFind->isEnabled());
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
        if (!c.closeWhileWaiting) {
            EXPECT_TRUE(kxtest::waitUntil([&] { return grid->rowCount() == 1; }, 3000));
            EXPECT_EQ(device.requests, QList<QByteArray>{"BlahBlah"});
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
            continue;
        }
        EXPECT_LT(clock.elapsed(), 1000) << "the click ends with the window";
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
        EXPECT_EQ(window->Discovery().NMUDPSock().BoundPort(), 0) << "the socket went with the window";
        EXPECT_TRUE(heldContext.isNull()) << "the wait is over";
        // The look-up ends late, and an answer still comes in on the old port: nothing shows.
        release = true;
        // The port had to be noted during the wait, as BoundPort is 0 after the close; a 0 here
        // would leave the late answer without a target.
        ASSERT_NE(portWhileWaiting, 0);
        device.sendTo(portWhileWaiting, findertest::answer("<name>Late</name>"));
        // The resolver uses this round's local variables by reference, so it must be through with
        // them before the round ends.
        if (c.threaded) {
            EXPECT_TRUE(kxtest::waitUntil([&] { return resolved == 1; }, 3000));
        }
        kxtest::spin(200);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_TRUE(device.requests.isEmpty());
        // Destroys the window while boxes still listens, then lets events left behind run.
        window.reset();
        kxtest::spin(50);
    }
}

} // namespace

#include "test_window.moc"
