/*
 * Shows a dialog that searches for network devices and lets the user pick one. The text of the
 * interface box becomes a target for FDiscovery, whose answers come back through OnDevice as grid
 * rows while the dialog stays usable. The current row and FConnectAllowed together decide whether
 * Connect and the web button are enabled, and the selection getters rely on that state. FormCreate
 * must build the controls before anything else touches them.
 */
#include "NetDevices.h"
#include "DeviceDiscovery.h"
#include "DialogService.h"
#include "NetInterfaces.h"
#include "QuorvikNMUDP.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// A button's action; an error it raises ends it in the error box and the window stays.
void Guarded(const std::function<void()>& action)
{
    // Catches kx::ViewerError only; an exception of another type passes through to the caller.
    try {
        action();
    } catch (const kx::ViewerError& e) {
        kx::dialogs().showException(e.message());
    }
}

} // namespace

TfrmNetworkDevices::TfrmNetworkDevices(QWidget* parent, quint16 discoveryPort)
    : QDialog(parent), FDiscovery(new TDeviceDiscovery(discoveryPort, this))
{
    FormCreate();
}

TfrmNetworkDevices::~TfrmNetworkDevices() = default;

void TfrmNetworkDevices::FormCreate()
{
    setObjectName(QStringLiteral("frmNetworkDevices"));
    setWindowTitle(QStringLiteral("Network Devices"));
    // The controls come before the size is fixed, because a resize leads to FitColumns, which uses
    // the grid.
    BuildControls();
    setFixedSize(FormWidth, FormHeight);
    FDiscovery->OnDevice = [this](const TQuorvikDevice& device) { AddDevice(device); };
    FDiscovery->NMUDPSock().OnInvalidHost = [this](bool& handled) { NMUDPSockInvalidHost(handled); };
    // Allowing only stores the flag and enables nothing, so the two buttons are disabled
    // separately below until a row becomes current.
    SetConnectAllowed(true);
    BtnConnect->setEnabled(false);
    BtnWeb->setEnabled(false);
    ListInterfaces();
}

void TfrmNetworkDevices::BuildControls()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Network Devices"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    StringGridNetDevices = new QTableWidget(0, TQuorvikDevice::ColumnCount, GroupBox1);
    StringGridNetDevices->setObjectName(QStringLiteral("StringGridNetDevices"));
    StringGridNetDevices->setHorizontalHeaderLabels(TQuorvikDevice::ColumnTitles());
    // Nine equal columns are narrower than some titles and values (a MAC address): both wrap
    // instead of being cut, and each row grows to show its values whole.
    QHeaderView* titles = StringGridNetDevices->horizontalHeader();
    for (int column = 0; column < TQuorvikDevice::ColumnCount; ++column)
        StringGridNetDevices->horizontalHeaderItem(column)->setData(Qt::TextAlignmentRole,
                                                                    int(Qt::AlignCenter | Qt::TextWordWrap));
    // Room for two lines of title text plus 6 pixels, since a wrapped title needs more than the
    // default single line.
    titles->setMinimumHeight(2 * titles->fontMetrics().lineSpacing() + 6);
    StringGridNetDevices->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StringGridNetDevices->verticalHeader()->hide();
    titles->setHighlightSections(false);
    StringGridNetDevices->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridNetDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridNetDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // FitColumns keeps the columns within the visible width, so there is nothing to scroll
    // sideways.
    StringGridNetDevices->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport also changes width when the vertical scroll bar appears or goes, without any
    // resize of the dialog; the filter catches that and refits the columns.
    StringGridNetDevices->viewport()->installEventFilter(this);
    auto* gridLayout = new QVBoxLayout(GroupBox1);
    gridLayout->addWidget(StringGridNetDevices);

    Label1 = new QLabel(QStringLiteral("Interface List/IP Address/Broadcast/Hostname"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CBInterfaces = new QComboBox(this);
    CBInterfaces->setObjectName(QStringLiteral("CBInterfaces"));
    CBInterfaces->setEditable(true);
    CBInterfaces->setInsertPolicy(QComboBox::NoInsert);
    CBInterfaces->setMinimumWidth(330);
    Label1->setBuddy(CBInterfaces);

    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // In a dialog, push buttons are auto-default and would take over Enter when focused;
        // switching that off keeps Enter with Find Devices.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        return b;
    };
    BtnFind = button("BtnFind", QStringLiteral("Find Devices"));
    BtnWeb = button("BtnWeb", QStringLiteral("http://"));
    BtnConnect = button("BtnConnect", QStringLiteral("Connect"));
    BtnClose = button("BtnClose", QStringLiteral("Close"));
    BtnFind->setDefault(true); // Enter in the address box searches

    auto* interfaces = new QVBoxLayout;
    interfaces->setSpacing(2);
    interfaces->addWidget(Label1);
    interfaces->addWidget(CBInterfaces);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(interfaces);
    bottom->addWidget(BtnFind, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    for (QPushButton* b : {BtnWeb, BtnConnect, BtnClose})
        bottom->addWidget(b, 0, Qt::AlignBottom);
    auto* form = new QVBoxLayout(this);
    form->addWidget(GroupBox1, 1);
    form->addLayout(bottom);

    // The search goes through Guarded because SendDiscovery can throw, for example on a null
    // remote address.
    connect(BtnFind, &QPushButton::clicked, this, [this] { Guarded([this] { BtnFindClick(); }); });
    connect(BtnWeb, &QPushButton::clicked, this, &TfrmNetworkDevices::BtnWebClick);
    // Connect makes no connection here: it closes the dialog as accepted, and the choice stays
    // readable through SelectedAddress and SelectedPort.
    connect(BtnConnect, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &TfrmNetworkDevices::BtnCloseClick);
    // The signal gives the row first and the handler takes the column first, so the two are
    // swapped here.
    connect(StringGridNetDevices, &QTableWidget::currentCellChanged, this,
            [this](int row, int col) { StringGridNetDevicesSelectCell(col, row); });
}

void TfrmNetworkDevices::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

bool TfrmNetworkDevices::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still handed on afterwards, so the viewport handles its own resize as well.
    if (watched == StringGridNetDevices->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return QDialog::eventFilter(watched, event);
}

void TfrmNetworkDevices::FormResize()
{
    FitColumns();
}

// Nine equal columns across the visible width of the grid.
void TfrmNetworkDevices::FitColumns()
{
    // Integer division rounds down, so the columns never exceed the viewport: 700 pixels give nine
    // columns of 77, with 7 pixels left over at the right.
    const int width = StringGridNetDevices->viewport()->width() / TQuorvikDevice::ColumnCount;
    for (int column = 0; column < TQuorvikDevice::ColumnCount; ++column)
        StringGridNetDevices->setColumnWidth(column, width);
}

void TfrmNetworkDevices::ListInterfaces()
{
    // The first item added to the emptied box becomes current, so the first listed interface is
    // the initial search target.
    CBInterfaces->clear();
    for (const QByteArray& item : NetInterfaces::Items(NetInterfaces::System()))
        CBInterfaces->addItem(QString::fromLatin1(item));
}

// Disallowing turns both buttons off at once. Allowing again leaves them as they are until the
// current cell next changes, when StringGridNetDevicesSelectCell reads the flag.
void TfrmNetworkDevices::SetConnectAllowed(bool allowed)
{
    FConnectAllowed = allowed;
    if (!allowed) {
        BtnConnect->setEnabled(false);
        BtnWeb->setEnabled(false);
    }
}

QByteArray TfrmNetworkDevices::SelectedCell(int column) const
{
    // The button's state stands for "a row is current and connecting is allowed", so both getters
    // return empty text when either is not so.
    if (!BtnConnect->isEnabled())
        return {};
    // item() returns null for a cell that was never filled, which also reads as empty text.
    const QTableWidgetItem* item = StringGridNetDevices->item(StringGridNetDevices->currentRow(), column);
    return item ? item->text().toLatin1() : QByteArray();
}

QByteArray TfrmNetworkDevices::SelectedAddress() const
{
    // Column 0 holds the IP address, the first of the device's fields.
    return SelectedCell(0);
}

QByteArray TfrmNetworkDevices::SelectedPort() const
{
    return SelectedCell(TQuorvikDevice::TcpPortColumn);
}

QByteArray TfrmNetworkDevices::InterfaceText() const
{
    return CBInterfaces->currentText().toLatin1();
}

void TfrmNetworkDevices::SetInterfaceText(const QByteArray& text)
{
    // The box is editable, so the text need not be one of the listed items.
    CBInterfaces->setCurrentText(QString::fromLatin1(text));
}

void TfrmNetworkDevices::BtnFindClick()
{
    // The interfaces are read afresh for each search, so a typed address gets its local address
    // from the current network state, not from when the list was filled.
    const TDeviceDiscovery::TTarget target =
        TDeviceDiscovery::TargetFor(InterfaceText(), NetInterfaces::System());
    // Removing the rows also takes the selection, so Connect cannot pick a stale device.
    StringGridNetDevices->setRowCount(0);
    // If this throws, Guarded shows the message and the grid is already empty.
    FDiscovery->SendDiscovery(target.Remote, target.Local);
}

void TfrmNetworkDevices::AddDevice(const TQuorvikDevice& device)
{
    device.AddToGrid(*StringGridNetDevices);
}

void TfrmNetworkDevices::NMUDPSockInvalidHost(bool& handled)
{
    kx::dialogs().showError(QStringLiteral("Invalid Hostname/IP Address: ") +
                            QString::fromLatin1(InterfaceText()));
    handled = true;
}

void TfrmNetworkDevices::StringGridNetDevicesSelectCell(int, int row)
{
    // The row is -1 when no cell is current, as after the rows are removed for a new search, and
    // that disables both buttons.
    const bool enable = FConnectAllowed && row >= 0;
    BtnConnect->setEnabled(enable);
    BtnWeb->setEnabled(enable);
}

void TfrmNetworkDevices::BtnWebClick()
{
    // SelectedAddress tests BtnConnect, not BtnWeb; this works because the two buttons are
    // switched together everywhere. Enabling one alone would open a link without a host.
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://%1/").arg(QString::fromLatin1(SelectedAddress()))));
}

void TfrmNetworkDevices::BtnCloseClick()
{
    reject();
}
