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
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <array>

namespace
{

// Appends one row to the grid; the cell keeps the device's value itself beside the text it
// shows, for CellValue.
void AddToGrid(QTableWidget& grid, const TQuorvikDevice& device)
{
    const int row = grid.rowCount();
    grid.insertRow(row);
    const auto fields = device.Fields();
    for (int column = 0; column < TQuorvikDevice::ColumnCount; ++column) {
        auto* item = new QTableWidgetItem(TQuorvikDevice::CellText(fields[size_t(column)]));
        item->setData(Qt::UserRole, fields[size_t(column)]);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        grid.setItem(row, column, item);
    }
}

QByteArray CellValue(const QTableWidgetItem& cell)
{
    return cell.data(Qt::UserRole).toByteArray();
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
    BuildControls();
    setFixedSize(FormWidth, FormHeight);
    FDiscovery->OnDevice = [this](const TQuorvikDevice& device) { AddDevice(device); };
    FDiscovery->NMUDPSock().OnInvalidHost = [this](bool& handled) { NMUDPSockInvalidHost(handled); };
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
    QHeaderView* titles = StringGridNetDevices->horizontalHeader();
    // Values stay on one line; FitColumns gives every column the width of its widest one.
    StringGridNetDevices->setWordWrap(false);
    StringGridNetDevices->setTextElideMode(Qt::ElideNone);
    StringGridNetDevices->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StringGridNetDevices->verticalHeader()->hide();
    titles->setHighlightSections(false);
    StringGridNetDevices->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridNetDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridNetDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridNetDevices->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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

    connect(BtnFind, &QPushButton::clicked, this, &TfrmNetworkDevices::BtnFindClick);
    connect(BtnWeb, &QPushButton::clicked, this, &TfrmNetworkDevices::BtnWebClick);
    connect(BtnConnect, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &TfrmNetworkDevices::BtnCloseClick);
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
    if (watched == StringGridNetDevices->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return QDialog::eventFilter(watched, event);
}

void TfrmNetworkDevices::FormResize()
{
    FitColumns();
}

// Every column as wide as its title and its widest value, so an address or a MAC address is
// never cut; what the grid's width leaves over is shared out among the columns. Columns wider
// together than the grid scroll sideways.
void TfrmNetworkDevices::FitColumns()
{
    QHeaderView* titles = StringGridNetDevices->horizontalHeader();
    std::array<int, TQuorvikDevice::ColumnCount> widths{};
    int total = 0;
    for (int column = 0; column < TQuorvikDevice::ColumnCount; ++column) {
        widths[size_t(column)] =
            qMax(static_cast<const QAbstractItemView*>(StringGridNetDevices)->sizeHintForColumn(column),
                 titles->sectionSizeHint(column));
        total += widths[size_t(column)];
    }
    const int spare = qMax(0, StringGridNetDevices->viewport()->width() - total);
    for (int column = 0; column < TQuorvikDevice::ColumnCount; ++column) {
        const int share =
            spare / TQuorvikDevice::ColumnCount + (column < spare % TQuorvikDevice::ColumnCount);
        StringGridNetDevices->setColumnWidth(column, widths[size_t(column)] + share);
    }
}

void TfrmNetworkDevices::ListInterfaces()
{
    CBInterfaces->clear();
    for (const QByteArray& item : NetInterfaces::Items(NetInterfaces::System()))
        CBInterfaces->addItem(QString::fromLatin1(item));
}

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
    if (!BtnConnect->isEnabled())
        return {};
    const QTableWidgetItem* item = StringGridNetDevices->item(StringGridNetDevices->currentRow(), column);
    return item ? CellValue(*item) : QByteArray();
}

QByteArray TfrmNetworkDevices::SelectedAddress() const
{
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
    CBInterfaces->setCurrentText(QString::fromLatin1(text));
}

// Find Devices is off, and the window shows the busy cursor, until the request is out: a host
// name can take seconds to look up. A failure ends in the error box, unless the window has
// been closed meanwhile: then the search ends without a word.
void TfrmNetworkDevices::BtnFindClick()
{
    if (FSearching)
        return;
    const QPointer<TfrmNetworkDevices> alive(this);
    FSearching = true;
    BtnFind->setEnabled(false);
    setCursor(Qt::BusyCursor);
    const auto idle = qScopeGuard([&] {
        if (!alive)
            return;
        FSearching = false;
        BtnFind->setEnabled(true);
        unsetCursor();
    });
    try {
        const TDeviceDiscovery::TTarget target =
            TDeviceDiscovery::TargetFor(InterfaceText(), NetInterfaces::System());
        // Removing the rows also takes the selection, so Connect cannot pick a stale device.
        StringGridNetDevices->setRowCount(0);
        FDiscovery->SendDiscovery(target.Remote, target.Local);
    } catch (const kx::ViewerError& e) {
        if (alive && !FClosed)
            kx::dialogs().showException(e.message());
    }
}

void TfrmNetworkDevices::AddDevice(const TQuorvikDevice& device)
{
    AddToGrid(*StringGridNetDevices, device);
    FitColumns();
}

// Closing ends the search with the window: a look-up still running is dropped with its
// boxes, and the socket is closed, so nothing of this window shows after it.
void TfrmNetworkDevices::done(int result)
{
    FClosed = true;
    FDiscovery->Stop();
    QDialog::done(result);
}

void TfrmNetworkDevices::showEvent(QShowEvent* event)
{
    FClosed = false;
    QDialog::showEvent(event);
}

void TfrmNetworkDevices::NMUDPSockInvalidHost(bool& handled)
{
    if (FClosed) {
        handled = false;
        return;
    }
    kx::dialogs().showError(QStringLiteral("Invalid Hostname/IP Address: ") +
                            QString::fromLatin1(InterfaceText()));
    handled = true;
}

void TfrmNetworkDevices::StringGridNetDevicesSelectCell(int, int row)
{
    const bool enable = FConnectAllowed && row >= 0;
    BtnConnect->setEnabled(enable);
    BtnWeb->setEnabled(enable);
}

void TfrmNetworkDevices::BtnWebClick()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://%1/").arg(QString::fromLatin1(SelectedAddress()))));
}

void TfrmNetworkDevices::BtnCloseClick()
{
    reject();
}
