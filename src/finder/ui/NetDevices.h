#pragma once
// TfrmNetworkDevices: the Network Devices window. Find Devices sends the discovery request to
// the chosen interface's broadcast address (or to a typed address); every answer becomes a row;
// Connect closes the window with OK so the caller can connect to the selected device.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TDeviceDiscovery;
class TQuorvikDevice;

class TfrmNetworkDevices : public QDialog
{
    Q_OBJECT
public:
    static constexpr int FormWidth = 960;
    static constexpr int FormHeight = 305;

    explicit TfrmNetworkDevices(QWidget* parent = nullptr, quint16 discoveryPort = 2244);
    ~TfrmNetworkDevices() override;

    // Without permission Connect and the web button stay disabled (the viewer is connected).
    void SetConnectAllowed(bool allowed);
    // Column 0 and column 7 of the selected row while Connect is enabled, otherwise empty.
    QByteArray SelectedAddress() const;
    QByteArray SelectedPort() const;
    // What CBInterfaces shows: a listed "address / broadcast" or what the user typed.
    QByteArray InterfaceText() const;
    void SetInterfaceText(const QByteArray& text);

    TDeviceDiscovery& Discovery() { return *FDiscovery; }

    QGroupBox* GroupBox1;
    QTableWidget* StringGridNetDevices;
    QLabel* Label1;
    QComboBox* CBInterfaces;
    QPushButton* BtnFind;
    QPushButton* BtnWeb;
    QPushButton* BtnConnect;
    QPushButton* BtnClose;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildControls();
    void FormResize();
    void FitColumns();
    void ListInterfaces();
    void BtnFindClick();
    void BtnWebClick();
    void BtnCloseClick();
    void StringGridNetDevicesSelectCell(int col, int row);
    void AddDevice(const TQuorvikDevice& device);
    void NMUDPSockInvalidHost(bool& handled);
    QByteArray SelectedCell(int column) const;

    TDeviceDiscovery* FDiscovery; // child
    bool FConnectAllowed = true;
    bool FSearching = false; // a request is on its way (its host name being looked up)
    bool FClosed = false;    // closed since it was last shown
};
