/*
 * Edits a TComSettings in a dialog and turns the confirmed values into a transport. SetValues
 * fills the controls and remembers its argument in FLastSet; Values reads the controls back and
 * uses FLastSet where a hidden field does not convert. The connection buttons choose the settings
 * group shown and lay the dialog out again. ConfigureTransport runs the whole path from the stored
 * settings to the new transport. Bad numbers travel to its caller as kx::ViewerError, while the
 * TCP port is also checked, and reported, when the focus leaves its edit.
 */
#include "comdialog.h"

#include "ComSettingsConfig.h"
#include "DialogService.h"
#include "IOIface.h"
#include "IOIfaceConfigure.h"
#include "ViewerError.h"
#include "dmViewer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

constexpr int kMargin = 8;
constexpr int kGroupWidth = 265;
// The unit address that stands for "Any". It lies outside 1 to 31, so SetValues shows it as "Any"
// again.
constexpr int kAnyUnit = 99;

QString NotIntegerText(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// Converts like the other number fields of the program; a failure ends the action.
int ToInteger(const QString& text)
{
    // Base 10 only, so "0x10" is refused. An empty text fails as well, which is how a list or
    // group without a selection is reported.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw kx::ViewerError(NotIntegerText(text));
    return value;
}

// A TCP port beyond 65535 would silently wrap to another port.
int ToTcpPort(const QString& text)
{
    // Zero and negative numbers convert in ToInteger and are refused by the range check; 65537,
    // cut to 16 bits, would become port 1.
    const int port = ToInteger(text);
    if (port < 1 || port > 65535)
        throw kx::ViewerError(QStringLiteral("'%1' is not a valid TCP port (1 to 65535)").arg(text));
    return port;
}

// A field of the connection chosen must convert. One of the hidden group is taken too, so
// choices made there in the same visit are kept, but one that does not convert keeps the
// value last set and stops nothing.
int Converted(bool needed, int (*convert)(const QString&), const QString& text, int kept)
{
    // Outside the try, so the error reaches the caller of Values.
    if (needed)
        return convert(text);
    // With TCP chosen and "Custom" as the baud rate, for example, the rate last set is returned
    // and OK still works.
    try {
        return convert(text);
    } catch (const kx::ViewerError&) {
        return kept;
    }
}

QString CheckedText(const QButtonGroup* group)
{
    // Null when no button is checked, as CheckByText can leave it; the empty text then fails in
    // ToInteger if the field is needed.
    const QAbstractButton* button = group->checkedButton();
    return button ? button->text() : QString();
}

void CheckByText(QButtonGroup* group, const QString& text)
{
    // An exclusive group refuses to uncheck its checked button. Switched off for the loop, it lets
    // a text that matches no button, such as "5" for the data bits, leave none checked instead of
    // the old choice.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(button->text() == text);
    group->setExclusive(true);
}

} // namespace

// A box of fixed size: title and close (Cancel) only.
TFrmComDialog::TFrmComDialog(QWidget* parent, const QStringList& ports)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmComDialog"));
    setWindowTitle(QStringLiteral("Connection Settings"));
    BuildControls(ports);
    // Sets FLastSet too, so Values has something to fall back on even if the caller sets nothing.
    SetValues(TComSettings::Defaults());
    ArrangeGroups();
}

void TFrmComDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    (RBTcp->isChecked() ? RBTcp : RBSerial)->setFocus(Qt::TabFocusReason);
    // Styles draw the focus of a button only once the keyboard has moved it; the technician
    // should see where the keys go from the start.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

QStringList TFrmComDialog::AvailablePorts()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return names;
}

const QStringList& TFrmComDialog::BaudList()
{
    // The texts are also the values: Values converts the chosen entry with ToInteger, so "Custom"
    // throws on a serial connection.
    static const QStringList list{"Custom", "110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",
                                  "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
    return list;
}

QGroupBox* TFrmComDialog::BuildRadioGroup(const char* name, const QString& caption, const QStringList& items,
                                          QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption);
    box->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(box);
    // The box owns the button group, and the layout makes the buttons its children. The box itself
    // has no parent until BuildControls puts it in a layout.
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i]);
        button->setObjectName(QLatin1String(name) + QString::number(i));
        // The id is the item's index. For the parity it is the value itself (0 None, 1 Odd, 2
        // Even); data and stop bits go by their text, since "7" has id 0.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

void TFrmComDialog::BuildControls(const QStringList& ports)
{
    RGConnection = new QGroupBox(QStringLiteral("Connection"), this);
    RGConnection->setObjectName(QStringLiteral("RGConnection"));
    RBSerial = new QRadioButton(QStringLiteral("Serial"));
    RBSerial->setObjectName(QStringLiteral("RBSerial"));
    RBTcp = new QRadioButton(QStringLiteral("TCP"));
    RBTcp->setObjectName(QStringLiteral("RBTcp"));
    auto* connectionLayout = new QHBoxLayout(RGConnection);
    connectionLayout->addWidget(RBSerial);
    connectionLayout->addWidget(RBTcp);
    // One button is enough: the two exclude each other, so RBSerial toggles whichever of them the
    // user picks.
    connect(RBSerial, &QRadioButton::toggled, this, &TFrmComDialog::RGConnectionClick);

    GBSerial = new QGroupBox(QStringLiteral("Serial Settings"), this);
    GBSerial->setObjectName(QStringLiteral("GBSerial"));
    CBSerialPort = new QComboBox;
    CBSerialPort->setObjectName(QStringLiteral("CBSerialPort"));
    // Editable, so a device the list does not show (a pty, a udev link) can be typed.
    CBSerialPort->setEditable(true);
    // A typed name is not added to the list; Values takes it from the edit text.
    CBSerialPort->setInsertPolicy(QComboBox::NoInsert);
    CBSerialPort->addItems(ports);
    CBBaud = new QComboBox;
    CBBaud->setObjectName(QStringLiteral("CBBaud"));
    CBBaud->addItems(BaudList());
    RGParity = BuildRadioGroup("RGParity", QStringLiteral("Parity"), {"None", "Odd", "Even"}, FParity);
    RGData = BuildRadioGroup("RGData", QStringLiteral("Data Bits"), {"7", "8"}, FData);
    RGStop = BuildRadioGroup("RGStop", QStringLiteral("Stop Bits"), {"1", "2"}, FStop);
    auto* serialLayout = new QGridLayout(GBSerial);
    auto* serialForm = new QFormLayout;
    serialForm->addRow(QStringLiteral("Serial Port"), CBSerialPort);
    serialForm->addRow(QStringLiteral("Baud Rate"), CBBaud);
    serialLayout->addLayout(serialForm, 0, 0, 1, 3);
    serialLayout->addWidget(RGParity, 1, 0);
    serialLayout->addWidget(RGData, 1, 1);
    serialLayout->addWidget(RGStop, 1, 2);

    GBTcp = new QGroupBox(QStringLiteral("TCP Settings"), this);
    GBTcp->setObjectName(QStringLiteral("GBTcp"));
    EdtIndHostname = new QLineEdit;
    EdtIndHostname->setObjectName(QStringLiteral("EdtIndHostname"));
    EdtTcpPort = new QLineEdit;
    EdtTcpPort->setObjectName(QStringLiteral("EdtTcpPort"));
    // Lets eventFilter see the focus leave this edit.
    EdtTcpPort->installEventFilter(this);
    auto* tcpForm = new QFormLayout(GBTcp);
    tcpForm->addRow(QStringLiteral("Indicator Hostname/IP"), EdtIndHostname);
    tcpForm->addRow(QStringLiteral("TCP Port"), EdtTcpPort);

    GBUnitAddress = new QGroupBox(QStringLiteral("Unit Address"), this);
    GBUnitAddress->setObjectName(QStringLiteral("GBUnitAddress"));
    CBAddress = new QComboBox;
    CBAddress->setObjectName(QStringLiteral("CBAddress"));
    // Must stay the first entry: with "Any" at index 0, the index of each other entry equals its
    // unit address, which SetValues and Values rely on.
    CBAddress->addItem(QStringLiteral("Any"));
    for (int unit = 1; unit <= 31; ++unit)
        CBAddress->addItem(QString::number(unit));
    (new QHBoxLayout(GBUnitAddress))->addWidget(CBAddress);

    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Both setting groups share one place; the dialog is one group wide plus the margins, and
// as tall as the group shown needs, so the TCP settings leave no empty band.
void TFrmComDialog::ArrangeGroups()
{
    // Measures both setting groups, hidden or not, so the width stays the same when the connection
    // changes.
    const int width = std::max({kGroupWidth, GBSerial->sizeHint().width(), GBTcp->sizeHint().width(),
                                GBUnitAddress->sizeHint().width(), RGConnection->sizeHint().width()});
    const int settingsHeight = (RBTcp->isChecked() ? GBTcp : GBSerial)->sizeHint().height();
    int y = kMargin;
    RGConnection->setGeometry(kMargin, y, width, RGConnection->sizeHint().height());
    y += RGConnection->height() + kMargin;
    GBSerial->setGeometry(kMargin, y, width, settingsHeight);
    GBTcp->setGeometry(kMargin, y, width, settingsHeight);
    y += settingsHeight + kMargin;
    GBUnitAddress->setGeometry(kMargin, y, width, GBUnitAddress->sizeHint().height());
    y += GBUnitAddress->height() + kMargin;
    // Both buttons get the larger of the two sizes, at least 75 by 25.
    const QSize button = BtnOk->sizeHint().expandedTo(BtnCancel->sizeHint()).expandedTo({75, 25});
    // Placed from the right: with a width of 265 and buttons of 75, Cancel starts at 198 and Ok at
    // 115.
    BtnCancel->setGeometry(kMargin + width - button.width(), y, button.width(), button.height());
    BtnOk->setGeometry(BtnCancel->x() - kMargin - button.width(), y, button.width(), button.height());
    setFixedSize(width + 3 * kMargin, y + button.height() + kMargin);
}

void TFrmComDialog::RGConnectionClick()
{
    const bool tcp = RBTcp->isChecked();
    GBSerial->setVisible(!tcp);
    GBTcp->setVisible(tcp);
    GBUnitAddress->setVisible(true);
    // The height depends on the group shown, so every switch needs a new layout.
    ArrangeGroups();
}

void TFrmComDialog::SelectPort(const QByteArray& port)
{
    const QString name = QString::fromLatin1(port);
    int index = CBSerialPort->findText(name, Qt::MatchExactly);
    // Adds only an absolute path that exists. A name such as COM9 that is not in the list stays
    // unselected, and a path added once is found by findText the next time.
    if (index < 0 && name.startsWith(QLatin1Char('/')) && QFileInfo::exists(name)) {
        CBSerialPort->addItem(name);
        index = CBSerialPort->count() - 1;
    }
    CBSerialPort->setCurrentIndex(index);
    // Clears the edit too, so no earlier port name is left for Values to read.
    if (index < 0)
        CBSerialPort->setEditText(QString());
}

void TFrmComDialog::SetValues(const TComSettings& values)
{
    FLastSet = values;
    // Both calls are needed: a checked exclusive button ignores setChecked(false), so going from
    // TCP to serial happens only when RBSerial is checked.
    RBTcp->setChecked(values.Tcp);
    RBSerial->setChecked(!values.Tcp);
    // Called directly because the signal may not come: in a new dialog set to TCP, RBSerial was
    // never checked and does not toggle.
    RGConnectionClick();
    SelectPort(values.SerialPort);
    // A rate not in the list gives index -1 and an empty text, which Values refuses for a serial
    // connection.
    CBBaud->setCurrentIndex(CBBaud->findText(QString::number(values.BaudRate), Qt::MatchExactly));
    // A parity other than 1 or 2 becomes None, since button() returns null for an unknown id.
    FParity->button(values.Parity == 1 || values.Parity == 2 ? values.Parity : 0)->setChecked(true);
    CheckByText(FData, QString::number(values.DataBits));
    CheckByText(FStop, QString::number(values.StopBits));
    const bool anyUnit = values.UnitAddress < 1 || values.UnitAddress > 31;
    CBAddress->setCurrentIndex(anyUnit ? 0 : values.UnitAddress);
    EdtIndHostname->setText(QString::fromLatin1(values.TcpHostname));
    EdtTcpPort->setText(QString::number(values.TcpPort));
}

TComSettings TFrmComDialog::Values() const
{
    // Supplies the values that Converted keeps for the fields of the hidden group.
    TComSettings values = FLastSet;
    values.Tcp = RBTcp->isChecked();
    values.SerialPort = CBSerialPort->currentText().toLatin1();
    // checkedId is -1 when nothing is checked, which counts as None.
    values.Parity = std::max(0, FParity->checkedId());
    values.UnitAddress = CBAddress->currentIndex() <= 0 ? kAnyUnit : CBAddress->currentIndex();
    values.TcpHostname = EdtIndHostname->text().trimmed().toLatin1();
    const bool serial = !values.Tcp;
    // The first needed field that does not convert throws, so the fields after it are not looked
    // at and one error is reported at a time.
    values.BaudRate = Converted(serial, ToInteger, CBBaud->currentText(), values.BaudRate);
    values.DataBits = Converted(serial, ToInteger, CheckedText(FData), values.DataBits);
    values.StopBits = Converted(serial, ToInteger, CheckedText(FStop), values.StopBits);
    values.TcpPort = Converted(values.Tcp, ToTcpPort, EdtTcpPort->text(), values.TcpPort);
    return values;
}

bool TFrmComDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtTcpPort && event->type() == QEvent::FocusOut) {
        // The application already names the new focus widget when FocusOut arrives, so a move to
        // Cancel can be told apart. Switching windows or opening a popup is no exit either.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move of the focus inside the dialog leaves the edit; Cancel may always go.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != BtnCancel)
            EdtTcpPortExit();
    }
    // The event is passed on after the check, so the edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void TFrmComDialog::EdtTcpPortExit()
{
    // Converts only to check; the number is dropped, and Values converts the text again.
    try {
        ToTcpPort(EdtTcpPort->text());
    } catch (const kx::ViewerError& e) {
        // After the focus change has finished, so the box does not interrupt it.
        const QString message = e.message();
        // With the dialog as context, the call is dropped if the dialog is destroyed first; the
        // visibility test covers one that was closed meanwhile.
        QTimer::singleShot(0, this, [this, message] {
            if (!isVisible())
                return;
            // Before the box opens, so the edit has the focus again when it closes. The box itself
            // takes the focus by a window change, which eventFilter ignores, so the check does not
            // repeat.
            EdtTcpPort->setFocus();
            kx::dialogs().showException(message);
        });
    }
}

std::unique_ptr<TIOIface> ConfigureTransport(TdatViewer& dat, int& unitAddress, QWidget* parent)
{
    TFrmComDialog dialog(parent);
    dialog.SetValues(ReadComSettings(dat));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // Read every value before storing any, so a value that does not convert stores nothing.
    const TComSettings values = dialog.Values();
    // Stored before the transport is built, so an exception from BuildTransport would leave the
    // new settings and unitAddress in place.
    StoreComSettings(values, dat);
    unitAddress = values.UnitAddress;
    return BuildTransport(values);
}
