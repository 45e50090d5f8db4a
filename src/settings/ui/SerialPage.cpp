// The Serial page: the four serial ports (the lists write into the record at once), the
// network address and unit name, the printer and the auto output.
#include "EditorParts.h"
#include "SettingsEditor.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QVBoxLayout>

using namespace EditorParts;

// Two columns: ports and network on the left, printer and auto output on the right. The four ports
// share a single set of lists, and tcSerial tells which port they stand for.
QWidget* TSettingsEditor::BuildSerialPage()
{
    QWidget* page = Page("TSSerial");
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);

    auto* ports = new QGroupBox(QStringLiteral("Serial Ports"));
    ports->setObjectName(QStringLiteral("GBxSerialPorts"));
    left->addWidget(ports);
    auto* portsLayout = new QVBoxLayout(ports);
    tcSerial = new QTabBar;
    tcSerial->setObjectName(QStringLiteral("tcSerial"));
    tcSerial->setDrawBase(false);
    portsLayout->addWidget(tcSerial);
    // The tab index is one below the port number: Serial 1 is tab 0.
    for (int port = 1; port <= 4; ++port)
        tcSerial->addTab(QStringLiteral("Serial %1").arg(port));
    // Made by hand rather than with Section, because the tab bar has to sit above the grid inside
    // the same group box. The stretch on column 3 gives it the spare width, as in a Section grid.
    auto* portGrid = new QGridLayout;
    portsLayout->addLayout(portGrid);
    portGrid->setColumnStretch(3, 1);
    AddRow(portGrid, QStringLiteral("Use"), List("cbSerialUse", 12));
    AddRow(portGrid, QStringLiteral("Baud Rate"), List("cbBaud", 12));
    AddRow(portGrid, QStringLiteral("Parity"), List("cbParity", 12));
    AddRow(portGrid, QStringLiteral("Data Bits"), List("cbDatabits", 12));
    AddRow(portGrid, QStringLiteral("Stop Bits"), List("cbStopbits", 12));
    AddRow(portGrid, QStringLiteral("Termination"), List("cbTermEn", 18));
    AddRow(portGrid, QStringLiteral("DTR"), List("cbDtrEn", 12));
    AddRow(portGrid, QStringLiteral("Hardware"), List("cbHardware", 12));

    QGridLayout* network = Section(left, QStringLiteral("Network Settings"), "GBxNetwork");
    AddRow(network, QStringLiteral("Address"), List("cbAddress", 4));
    AddRow(network, QStringLiteral("Unit name"), Edit("EdtID", 16));
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    QGridLayout* printer = Section(right, QStringLiteral("Printer Settings"), "GBxPrinter");
    AddRow(printer, QStringLiteral("Mode"), List("CBxPMode", 12));
    auto* spacing = new QHBoxLayout;
    // Rows and Columns share one grid row, so they are placed by hand instead of with AddRow.
    // Object names are case-sensitive, so the spelling EDtRows must stay the same as in its
    // binding row.
    QLineEdit* rows = Edit("EDtRows", 3);
    QLineEdit* columnsBox = Edit("EdtCols", 3);
    // Read once and kept: adding the label makes the grid grow, and a second call would put the
    // boxes one row lower.
    const int row = printer->rowCount();
    printer->addWidget(new QLabel(QStringLiteral("Rows")), row, 0);
    printer->addLayout(spacing, row, 1, 1, 3);
    spacing->addWidget(rows);
    spacing->addSpacing(12);
    spacing->addWidget(new QLabel(QStringLiteral("Columns")));
    spacing->addWidget(columnsBox);
    spacing->addStretch(1);
    // Kept in a member because ShowRow and TakeRow reach the memo through MemoHeader, not by its
    // name.
    MemoHeader = new QPlainTextEdit;
    MemoHeader->setObjectName(QStringLiteral("MemoHeader"));
    // Each block of the memo is one header line, so a long line must not be shown as if it were
    // two.
    MemoHeader->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoHeader->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics fixed(MemoHeader->font());
    // Sized for one column more than HeaderLineLength and for HeaderLineCount lines, plus pixels
    // for frame and margins. Measuring a single letter is enough because the font is fixed-pitch,
    // so the font must be set before this.
    MemoHeader->setFixedSize(fixed.horizontalAdvance(QString(HeaderLineLength + 1, QLatin1Char('M'))) + 24,
                             fixed.lineSpacing() * HeaderLineCount + 16);
    // Read again, since the Rows line has been added meanwhile.
    const int memoRow = printer->rowCount();
    auto* headerLabel = new QLabel(QStringLiteral("Header"));
    headerLabel->setBuddy(MemoHeader);
    // Aligned to the top so the label stands beside the memo's first line, not its middle.
    printer->addWidget(headerLabel, memoRow, 0, Qt::AlignTop);
    printer->addWidget(MemoHeader, memoRow, 1, 1, 3, Qt::AlignLeft);
    // The format box takes the rest of the row, as does the one for the auto output.
    AddWideRow(printer, QStringLiteral("Custom Print Format"), Edit("EdtPFmt"));

    QGridLayout* autoOutput = Section(right, QStringLiteral("Auto Settings"), "GBxAuto");
    AddRow(autoOutput, QStringLiteral("Type"), List("CBxAType", 10));
    AddRow(autoOutput, QStringLiteral("Source"), List("CBxASrc", 10));
    AddWideRow(autoOutput, QStringLiteral("Custom Auto Format"), Edit("EdtAFmt"));
    right->addStretch(1);
    return page;
}
