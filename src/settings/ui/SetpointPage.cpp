// The Setpoint page: tabs 1 to 8, and the lists and values of the setpoint chosen.
#include "EditorParts.h"
#include "SetpointTabs.h"
#include "SettingsEditor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace EditorParts;

// One set of controls serves all eight setpoints; CtrlSetpoint holds the choice. The lists and the
// typed values get a grid each, side by side in the frame.
QWidget* TSettingsEditor::BuildSetpointPage()
{
    QWidget* page = Page("TSSetpoint");
    auto* layout = new QVBoxLayout(page);
    CtrlSetpoint = new TSetpointTabs;
    layout->addWidget(CtrlSetpoint);
    // No gap, so the tabs sit directly on the frame they belong to.
    layout->setSpacing(0);
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("PnlSetpoint"));
    frame->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(frame);
    auto* columns = new QHBoxLayout(frame);
    auto* lists = new QGridLayout;
    columns->addLayout(lists);
    AddRow(lists, QStringLiteral("Setpoint Type"), List("CBxSetpType", 10));
    AddRow(lists, QStringLiteral("Source"), List("CBxSetpSrc", 10));
    AddRow(lists, QStringLiteral("Direction"), List("CBxSetpDirn", 10));
    AddRow(lists, QStringLiteral("Logic"), List("CBxSetpLogic", 10));
    // Spelled Cbx, unlike the other lists here; the name must match its binding row letter for
    // letter.
    AddRow(lists, QStringLiteral("Lock"), List("CbxSetpLock", 10));
    AddRow(lists, QStringLiteral("Alarm"), List("CBxSetpAlarm", 14));
    // rowCount() is the index of the row after the last one. That empty row takes the spare
    // height, so the rows above stay together at the top.
    lists->setRowStretch(lists->rowCount(), 1);
    columns->addSpacing(24);
    auto* values = new QGridLayout;
    columns->addLayout(values);
    // The typed values each have a units label, which the lists do not need.
    AddRow(values, QStringLiteral("Target"), Edit("EdtTarget", 10), UnitsLabel("LblTargetUnits"));
    AddRow(values, QStringLiteral("Hysteresis"), Edit("EdtTol", 10), UnitsLabel("LblTolUnits"));
    AddRow(values, QStringLiteral("Inflight"), Edit("EdtFlight", 10), UnitsLabel("LblFlightUnits"));
    values->setRowStretch(values->rowCount(), 1);
    columns->addStretch(1);
    // Spare height goes below the frame instead of stretching it.
    layout->addStretch(1);
    return page;
}
