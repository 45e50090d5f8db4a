// The connection dialog and the transport factory: the configuration shown in the
// controls, the values read back, conversion errors and the transports built.
#include "ComSettingsConfig.h"
#include "IOIface.h"
#include "IOIfaceConfigure.h"
#include "ScriptedDialogs.h"
#include "TempFile.h"
#include "TestUtil.h"
#include "ViewerError.h"
#include "comdialog.h"
#include "dmViewer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// A fixed list, so that the tests do not depend on the ports of the machine they run on.
const QStringList kPorts{"COM1", "ttyUSB0"};

// Config writes a file and opens a store on it, Dialog fills a dialog from a store, and WhenShown
// drives the dialog that ConfigureTransport opens itself.
class ComDialog : public ::testing::Test
{
protected:
    // A configuration file with the given [Connection] lines.
    TdatViewer& Config(const QByteArray& connectionLines)
    {
        path = kxtest::writeTempFile("vKX7300.ini", "[Connection]\n" + connectionLines);
        // The new store is complete before the assignment destroys the previous one, whose
        // destructor writes its pending changes. A test that calls Config in a loop therefore
        // builds each store from its own lines.
        dat = std::make_unique<TdatViewer>(path);
        return *dat;
    }

    TFrmComDialog& Dialog(const TdatViewer& config)
    {
        // Replaces the dialog of an earlier call, so a reference returned before is no longer
        // valid after this line.
        dialog = std::make_unique<TFrmComDialog>(nullptr, kPorts);
        dialog->SetValues(ReadComSettings(config));
        return *dialog;
    }

    // Runs action on the connection dialog once it is shown modally.
    void WhenShown(std::function<void(TFrmComDialog&)> action)
    {
        // Owned by the application, because this function has returned long before the dialog
        // appears.
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
            // No modal window, or one of another class, gives null here, and the timer tries again
            // 5 ms later.
            if (auto* shown = qobject_cast<TFrmComDialog*>(QApplication::activeModalWidget())) {
                // Deletion waits for the event loop, so the timer is still valid on the next line.
                // Stopping it before the action keeps the action from running twice if that
                // processes events.
                timer->deleteLater();
                timer->stop();
                action(*shown);
            }
        });
        timer->start(5);
    }

    // An empty result means that the values converted without an error.
    QString ErrorOf(const TFrmComDialog& d)
    {
        try {
            d.Values();
        } catch (const kx::ViewerError& e) {
            return e.message();
        }
        return {};
    }

    // Declared first and so destroyed last: the store's destructor can still report a failed
    // write, and that message has to land here and not in a real window.
    kxtest::ScriptedDialogs dialogs;
    QString path;
    std::unique_ptr<TdatViewer> dat;
    std::unique_ptr<TFrmComDialog> dialog;
};

} // namespace

TEST_F(ComDialog, WithoutAFileStartsFromSerialCom1At9600EightNoneOneAnyUnit)
{
    // No such file exists, so the store supplies its built-in defaults.
    TdatViewer none(QDir(kxtest::tempDir()).filePath("none.ini"));
    TFrmComDialog& d = Dialog(none);
    EXPECT_EQ(d.windowTitle(), "Connection Settings");
    EXPECT_TRUE(d.findChild<QRadioButton*>("RBSerial")->isChecked());
    EXPECT_EQ(d.findChild<QComboBox*>("CBSerialPort")->currentText(), "COM1");
    EXPECT_EQ(d.findChild<QComboBox*>("CBBaud")->currentText(), "9600");
    EXPECT_EQ(d.findChild<QComboBox*>("CBAddress")->currentText(), "Any");
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtIndHostname")->text(), "192.168.1.100");
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtTcpPort")->text(), "2222");
    // Asks isHidden and not isVisible, because the dialog is never shown here and isVisible would
    // be false for both groups.
    EXPECT_FALSE(d.findChild<QGroupBox*>("GBSerial")->isHidden());
    EXPECT_TRUE(d.findChild<QGroupBox*>("GBTcp")->isHidden());
    EXPECT_FALSE(d.findChild<QGroupBox*>("GBUnitAddress")->isHidden());
    const TComSettings v = d.Values();
    EXPECT_EQ(v.BaudRate, 9600);
    EXPECT_EQ(v.DataBits, 8);
    EXPECT_EQ(v.StopBits, 1);
    EXPECT_EQ(v.Parity, 0);
    // The store's own default address is 0. The dialog shows it as Any and reads Any back as 99.
    EXPECT_EQ(v.UnitAddress, 99);
    // Both setting groups share one place, 8 pixels from the left edge.
    EXPECT_EQ(d.GBSerial->geometry(), d.GBTcp->geometry());
    EXPECT_EQ(d.GBSerial->x(), 8);
    // The 24 pixels are the 8 to the left of the group and 16 to its right.
    EXPECT_EQ(d.width(), d.GBSerial->width() + 24);
}

TEST_F(ComDialog, ShowsTheConfiguredValuesAndReadsThemBack)
{
    // Each serial value here differs from its default, so a field that was never filled from the
    // file would show up.
    TFrmComDialog& d = Dialog(Config("ConnectionType=0\nSerialPort=ttyUSB0\nBaudRate=115200\nDataBits=7\n"
                                     "StopBits=2\nParityBits=2\nSerialAddress=12\n"));
    const TComSettings v = d.Values();
    EXPECT_EQ(v.SerialPort, "ttyUSB0");
    EXPECT_EQ(v.BaudRate, 115200);
    EXPECT_EQ(v.DataBits, 7);
    EXPECT_EQ(v.StopBits, 2);
    EXPECT_EQ(v.Parity, 2);
    EXPECT_EQ(v.UnitAddress, 12);
    EXPECT_EQ(d.CBAddress->currentText(), "12");
}

TEST_F(ComDialog, UnitAddressZeroAndNinetyNineShowAnyAndAnyIsStoredAsNinetyNine)
{
    // "junk" does not convert, so the store gives its default 0, which is shown as Any like a
    // stored 0.
    const struct {
        QByteArray stored;
        QString shown;
        int read;
    } cases[] = {{"0", "Any", 99}, {"99", "Any", 99}, {"1", "1", 1}, {"31", "31", 31}, {"junk", "Any", 99}};
    for (const auto& c : cases) {
        TFrmComDialog& d = Dialog(Config("SerialAddress=" + c.stored + "\n"));
        EXPECT_EQ(d.CBAddress->currentText(), c.shown) << c.stored.constData();
        // Storing without touching a control still turns 0 into 99, since both are shown as Any
        // and Any has one stored form.
        StoreComSettings(d.Values(), *dat);
        EXPECT_EQ(dat->SerialAddress(), c.read) << c.stored.constData();
    }
}

TEST_F(ComDialog, AnyNonZeroConnectionTypeShowsTcp)
{
    TFrmComDialog& d = Dialog(Config("ConnectionType=2\nTcpHostname=indicator01\nTcpPort=4001\n"));
    EXPECT_TRUE(d.RBTcp->isChecked());
    EXPECT_FALSE(d.GBTcp->isHidden());
    EXPECT_TRUE(d.GBSerial->isHidden());
    // The radio buttons switch the groups at once; the TCP fields keep their text while hidden, as
    // the values read below show.
    d.RBSerial->click();
    EXPECT_TRUE(d.GBTcp->isHidden());
    EXPECT_FALSE(d.GBSerial->isHidden());
    d.RBTcp->click();
    const TComSettings v = d.Values();
    EXPECT_TRUE(v.Tcp);
    EXPECT_EQ(v.TcpHostname, "indicator01");
    EXPECT_EQ(v.TcpPort, 4001);
    StoreComSettings(v, *dat);
    // Type 2 is written back as 1. That matters to the response time-out, for which the store
    // takes only type 1 as TCP.
    EXPECT_EQ(dat->ConnectionType(), 1);
}

TEST_F(ComDialog, APortThatIsNotPresentLeavesNoneSelectedAndGivesAnEmptyName)
{
    // COM7 is neither in the list nor an existing file, so nothing is selected; the first port is
    // not quietly taken instead.
    TFrmComDialog& d = Dialog(Config("SerialPort=COM7\n"));
    EXPECT_EQ(d.CBSerialPort->currentIndex(), -1);
    EXPECT_EQ(d.CBSerialPort->currentText(), "");
    EXPECT_EQ(d.Values().SerialPort, "");
}

TEST_F(ComDialog, ADeviceFileTheListDoesNotShowIsOfferedAndATypedOneIsTaken)
{
    // An ordinary empty file will do for the device: its path is offered although the port list
    // does not name it.
    const QString device = kxtest::writeTempFile("kx-pty", {});
    TFrmComDialog& d = Dialog(Config("SerialPort=" + device.toLatin1() + "\n"));
    EXPECT_EQ(d.CBSerialPort->currentText(), device);
    EXPECT_GE(d.CBSerialPort->currentIndex(), 0);
    // The box is editable, and typed text is taken as it stands without having to match an entry
    // or an existing device.
    d.CBSerialPort->setEditText("/dev/serial/by-id/usb-indicator");
    EXPECT_EQ(d.Values().SerialPort, "/dev/serial/by-id/usb-indicator");
}

TEST_F(ComDialog, ABaudEntryThatIsNotANumberFailsOnlyASerialConnection)
{
    TFrmComDialog& d = Dialog(Config("BaudRate=12345\n"));
    // 12345 is not among the offered rates, so the box is empty and the error quotes an empty
    // text.
    EXPECT_EQ(d.CBBaud->currentIndex(), -1);
    EXPECT_EQ(ErrorOf(d), "'' is not a valid integer value");
    d.CBBaud->setCurrentText("Custom");
    EXPECT_EQ(ErrorOf(d), "'Custom' is not a valid integer value");
    // A hidden serial field does not stop a TCP connection; its stored value stays.
    d.RBTcp->click();
    EXPECT_EQ(ErrorOf(d), "");
    // The box still reads "Custom", so the rate comes from the value given to SetValues.
    EXPECT_EQ(d.Values().BaudRate, 12345);
}

// Each mode takes the other group's fields that convert and keeps the last set value of
// those that do not.
TEST_F(ComDialog, TheHiddenGroupGivesItsValidValuesAndKeepsTheRest)
{
    TFrmComDialog& d = Dialog(Config("BaudRate=9600\nDataBits=8\nStopBits=1\nTcpPort=2222\n"));
    // The rate will not convert and keeps its configured 9600, while the two buttons give valid
    // choices: 7 data bits and 2 stop bits. All of it is then hidden by choosing TCP.
    d.CBBaud->setCurrentText("Custom");
    d.findChild<QRadioButton*>("RGData0")->click();
    d.findChild<QRadioButton*>("RGStop1")->click();
    d.RBTcp->click();
    d.EdtTcpPort->setText("4001");
    TComSettings values = d.Values();
    EXPECT_EQ(values.BaudRate, 9600);
    EXPECT_EQ(values.DataBits, 7);
    EXPECT_EQ(values.StopBits, 2);
    EXPECT_EQ(values.TcpPort, 4001);

    d.CBBaud->setCurrentText("38400");
    // Now the TCP group is the hidden one. Its text does not convert, so the port falls back to
    // the configured 2222 and not to the 4001 read above: calling Values does not change what is
    // kept.
    d.EdtTcpPort->setText("40x1");
    d.RBSerial->click();
    values = d.Values();
    EXPECT_EQ(values.BaudRate, 38400);
    EXPECT_EQ(values.TcpPort, 2222);
    // As soon as the hidden text converts again it is used, though TCP is still not chosen.
    d.EdtTcpPort->setText("4002");
    EXPECT_EQ(d.Values().TcpPort, 4002);
}

TEST_F(ComDialog, ATcpPortThatIsNotAPortFailsATcpConnection)
{
    TFrmComDialog& d = Dialog(Config("ConnectionType=1\n"));
    // A text that is not a number and a number out of range give different messages. 0 and 70000
    // lie outside the range, and 65535 is the highest port accepted.
    const struct {
        QString text, error;
    } cases[] = {{"abc", "'abc' is not a valid integer value"},
                 {"70000", "'70000' is not a valid TCP port (1 to 65535)"},
                 {"0", "'0' is not a valid TCP port (1 to 65535)"},
                 {"65535", ""}};
    for (const auto& c : cases) {
        d.EdtTcpPort->setText(c.text);
        EXPECT_EQ(ErrorOf(d), c.error) << c.text.toStdString();
    }
}

TEST_F(ComDialog, LeavingABadTcpPortShowsTheErrorAndTakesTheFocusBack)
{
    TFrmComDialog& d = Dialog(Config("ConnectionType=1\n"));
    d.show();
    d.activateWindow();
    // Focus moves between fields only in an active window, so without this wait the steps below
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.EdtTcpPort->setFocus();
    d.EdtTcpPort->setText("22x");
    // Moves on as the Tab key would, which is what sets off the check of the field being left.
    d.EdtIndHostname->setFocus(Qt::TabFocusReason);
    // Waits for the message, because it need not be shown before setFocus returns.
    ASSERT_TRUE(kxtest::waitUntil([&] { return !dialogs.shown.empty(); }, 1000));
    // The dialog service adds the full stop; the error itself has none.
    EXPECT_EQ(dialogs.texts(), QStringList{"'22x' is not a valid integer value."});
    EXPECT_TRUE(d.EdtTcpPort->hasFocus());
    // Cancel may always take the focus.
    d.BtnCancel->setFocus(Qt::TabFocusReason);
    // Leaves time for a late message, so the count of one shows that going to Cancel set off no
    // second check.
    kxtest::spin(20);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// The dialog opens with the focus on the chosen connection, drawn as the keyboard focus.
TEST_F(ComDialog, OpensWithTheFocusShownOnTheChosenConnection)
{
    for (const auto& [lines, chosen] :
         {std::pair{"ConnectionType=0\n", "RBSerial"}, {"ConnectionType=1\n", "RBTcp"}}) {
        TFrmComDialog& d = Dialog(Config(lines));
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_NE(d.focusWidget(), nullptr) << chosen;
        EXPECT_EQ(d.focusWidget()->objectName(), chosen);
        // Qt draws the focus frame in many styles only when this attribute is set, which normally
        // takes a key press.
        EXPECT_TRUE(d.testAttribute(Qt::WA_KeyboardFocusChange)) << chosen;
        d.close();
    }
}

TEST_F(ComDialog, ConfigureTransportCancelledBuildsAndStoresNothing)
{
    TdatViewer& config = Config("ConnectionType=0\nSerialPort=COM1\n");
    WhenShown([](TFrmComDialog& d) {
        d.RBTcp->click();
        d.BtnCancel->click();
    });
    // A value no control offers by default, so any change to it on cancelling would be noticed.
    int unit = 5;
    EXPECT_EQ(ConfigureTransport(config, unit), nullptr);
    EXPECT_EQ(unit, 5);
    EXPECT_EQ(config.ConnectionType(), 0);
}

TEST_F(ComDialog, ConfigureTransportBuildsATcpTransportAndStoresTheChoices)
{
    TdatViewer& config = Config("ConnectionType=0\n");
    WhenShown([](TFrmComDialog& d) {
        // Serial choices made in the same visit are stored too.
        d.CBBaud->setCurrentText("19200");
        d.findChild<QRadioButton*>("RGData0")->click();
        d.RBTcp->click();
        d.EdtIndHostname->setText("10.0.0.5");
        d.EdtTcpPort->setText("4001");
        // Entry 7 is unit address 7, as entry 0 is taken by Any.
        d.CBAddress->setCurrentIndex(7);
        d.BtnOk->click();
    });
    int unit = 99;
    const std::unique_ptr<TIOIface> transport = ConfigureTransport(config, unit);
    // The cast gives null for a missing transport as well as for one of the wrong kind.
    ASSERT_NE(dynamic_cast<TIOIfaceSocket*>(transport.get()), nullptr);
    EXPECT_EQ(transport->Description(), "10.0.0.5:4001");
    // Building does not connect; opening the transport is left to the caller, so this test needs
    // no indicator.
    EXPECT_FALSE(transport->Connected());
    EXPECT_EQ(unit, 7);
    EXPECT_EQ(config.ConnectionType(), 1);
    EXPECT_EQ(config.TcpHostname(), "10.0.0.5");
    EXPECT_EQ(config.TcpPort(), 4001);
    EXPECT_EQ(config.SerialAddress(), 7);
    EXPECT_EQ(config.BaudRate(), 19200);
    EXPECT_EQ(config.DataBits(), 7);
    // The stored type is now 1, so the response time-out has moved from the serial value to the
    // TCP one.
    EXPECT_EQ(config.ResponseTimeout(), config.TcpTimeout());
}

TEST_F(ComDialog, ConfigureTransportBuildsASerialTransport)
{
    TdatViewer& config = Config("ConnectionType=1\nSerialPort=COM3\n");
    WhenShown([](TFrmComDialog& d) {
        d.RBSerial->click();
        // Typed in, so the test does not need COM3 to be listed on this machine.
        d.CBSerialPort->setEditText("COM3");
        d.BtnOk->click();
    });
    int unit = 1;
    const std::unique_ptr<TIOIface> transport = ConfigureTransport(config, unit);
    ASSERT_NE(dynamic_cast<TIOIfaceSerial*>(transport.get()), nullptr);
    EXPECT_EQ(transport->Description(), "COM3");
    // The file sets no unit address, so the dialog shows Any, and its 99 replaces the 1 passed in.
    EXPECT_EQ(unit, 99);
    EXPECT_EQ(config.ConnectionType(), 0);
    EXPECT_EQ(config.SerialPort(), "COM3");
}

TEST_F(ComDialog, ConfigureTransportWithCustomBaudFailsAndStoresNothing)
{
    TdatViewer& config = Config("ConnectionType=1\nSerialPort=COM1\n");
    WhenShown([](TFrmComDialog& d) {
        d.RBSerial->click();
        d.CBBaud->setCurrentText("Custom");
        d.BtnOk->click();
    });
    int unit = 3;
    try {
        // The error comes out after Ok was pressed. Conversion has to finish before anything is
        // stored, or the new serial type would be left beside a rate that was refused.
        ConfigureTransport(config, unit);
        FAIL() << "no error";
    } catch (const kx::ViewerError& e) {
        EXPECT_EQ(e.message(), "'Custom' is not a valid integer value");
    }
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(config.ConnectionType(), 1);
}

TEST(IsNumericAddress, FourPartsEachBelow256)
{
    // "1..2.3" has four parts, but one is empty. 256 is one above the highest part, and three or
    // five parts are refused even when each number fits.
    const struct {
        QByteArray text;
        bool numeric;
    } cases[] = {{"10.0.0.5", true},     {"255.255.255.255", true}, {"256.1.1.1", false}, {"10.0.0", false},
                 {"indicator01", false}, {"1.2.3.4.5", false},      {"", false},          {"1..2.3", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNumericAddress(c.text), c.numeric) << c.text.constData();
}
