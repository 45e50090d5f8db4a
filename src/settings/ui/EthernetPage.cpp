// The Ethernet page: the TCP ports of the network serial channels, DHCP, the addresses in
// four boxes each, the MAC address (shown only) and the host name.
#include "EditorParts.h"
#include "SettingsEditor.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace EditorParts;

namespace
{

// Boxes stem1 to stem<count>, with separator shown between them.
QWidget* PartBoxes(const char* stem, int count, const QString& separator, bool enabled)
{
    // Made without a parent; the layout it is added to gives it one. The boxes and separators
    // become its children through its own layout.
    auto* boxes = new QWidget;
    auto* row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int part = 1; part <= count; ++part) {
        if (part > 1)
            row->addWidget(new QLabel(separator));
        auto* box = new QLineEdit;
        // ShowRow and TakeRow build the same names from the binding row's control and a number
        // from 1, so edtEthAddr gives edtEthAddr1 to edtEthAddr4. Change the scheme in all three
        // places together.
        box->setObjectName(QLatin1String(stem) + QString::number(part));
        box->setFixedWidth(QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("0000")) + 12);
        box->setEnabled(enabled);
        // Three characters are enough for an address part, 255 at most. A disabled box cannot be
        // typed in, so it gets no limit.
        if (enabled)
            box->setMaxLength(3);
        row->addWidget(box);
    }
    row->addStretch(1);
    return boxes;
}

} // namespace

// Creates the controls without values; ShowRow fills them later, finding each by its object name.
QWidget* TSettingsEditor::BuildEthernetPage()
{
    QWidget* page = Page("TSEthernet");
    auto* layout = new QVBoxLayout(page);
    QGridLayout* ports = Section(layout);
    AddRow(ports, QStringLiteral("Serial 5 Port"), Edit("edtSerial5Port", 7));
    AddRow(ports, QStringLiteral("Serial 6 Port"), Edit("edtSerial6Port", 7));

    QGridLayout* setup = Section(layout, QStringLiteral("Ethernet setup"), "GBxEthernet");
    AddRow(setup, QStringLiteral("DHCP"), List("cbEthDHCP", 5));
    AddRow(setup, QStringLiteral("IP Address"), PartBoxes("edtEthAddr", 4, QStringLiteral("."), true));
    AddRow(setup, QStringLiteral("Mask"), PartBoxes("edtEthMask", 4, QStringLiteral("."), true));
    AddRow(setup, QStringLiteral("Gateway"), PartBoxes("edtEthGW", 4, QStringLiteral("."), true));
    AddRow(setup, QStringLiteral("DNS"), PartBoxes("edtEthDNS", 4, QStringLiteral("."), true));
    // Six disabled boxes: ShowRow splits the address at ':' to fill them, and TakeRow has no case
    // that joins them again.
    AddRow(setup, QStringLiteral("MAC"), PartBoxes("edtEthMAC", 6, QStringLiteral(":"), false));
    AddRow(setup, QStringLiteral("Hostname"), Edit("edtEthHostname", 32));
    // Takes the spare height, so the sections stay at the top.
    layout->addStretch(1);
    return page;
}
