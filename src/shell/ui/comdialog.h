#pragma once
// TFrmComDialog lets the user say how to reach the indicator: serial line or TCP, the line
// settings or host and port, and the unit address. It only edits a TComSettings value;
// building and opening the transport is left to the caller.
#include "ComSettings.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmComDialog : public QDialog
{
    Q_OBJECT
public:
    // ports: the serial port names to offer; by default the ports present on the machine.
    explicit TFrmComDialog(QWidget* parent = nullptr, const QStringList& ports = AvailablePorts());

    // The serial ports present, as the platform names them (ttyUSB0, ttyS0, COM3).
    static QStringList AvailablePorts();
    static const QStringList& BaudList(); // "Custom", 110, ... 256000

    // Puts the values into the controls. A port or baud rate not in its list leaves no
    // entry selected, except that an existing device file (a pty, a udev link) is added.
    void SetValues(const TComSettings& values);
    // The values of the controls, those of the hidden group included. Throws kx::ViewerError
    // when a field the chosen connection needs does not convert ("'Custom' is not a valid
    // integer value"); a field of the hidden group that does not convert keeps the value last
    // set.
    TComSettings Values() const;

    // Controls, named as in the dialog's layout (each also carries its name as objectName).
    QGroupBox* RGConnection;
    QRadioButton* RBSerial;
    QRadioButton* RBTcp;
    QGroupBox* GBSerial;
    QComboBox* CBSerialPort;
    QComboBox* CBBaud;
    QGroupBox* RGParity;
    QGroupBox* RGData;
    QGroupBox* RGStop;
    QGroupBox* GBTcp;
    QLineEdit* EdtIndHostname;
    QLineEdit* EdtTcpPort;
    QGroupBox* GBUnitAddress;
    QComboBox* CBAddress;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Opens with the focus on the chosen connection, drawn as the keyboard focus.
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls(const QStringList& ports);
    QGroupBox* BuildRadioGroup(const char* name, const QString& caption, const QStringList& items,
                               QButtonGroup*& group);
    void ArrangeGroups();
    void RGConnectionClick();
    void EdtTcpPortExit();
    void SelectPort(const QByteArray& port);

    QButtonGroup* FParity = nullptr;
    QButtonGroup* FData = nullptr;
    QButtonGroup* FStop = nullptr;
    TComSettings FLastSet;
};

class TdatViewer;
class TIOIface;

// Shows the connection dialog modally, set from the configuration. Cancel: returns none and
// stores nothing. OK: stores the values, sets unitAddress and returns the transport.
// Throws kx::ViewerError when a confirmed value does not convert (then nothing is stored).
std::unique_ptr<TIOIface> ConfigureTransport(TdatViewer& dat, int& unitAddress, QWidget* parent = nullptr);
