// The Build page: decimal point, weighing mode, units, filter, ranges and additive tare.
#include "EditorParts.h"
#include "SettingsEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace EditorParts;

QWidget* TSettingsEditor::BuildBuildPage()
{
    QWidget* page = Page("TSBuild");
    auto* layout = new QVBoxLayout(page);
    QGridLayout* grid = Section(layout);
    AddRow(grid, QStringLiteral("Decimal Point"), List("CBxDP", 12));
    AddRow(grid, QStringLiteral("Weighing Mode"), List("CBxWeighMode", 14));
    AddRow(grid, QStringLiteral("Units"), List("CBxUnits", 8));
    AddRow(grid, QStringLiteral("Sync Filter"), List("cbxFilter", 6), new QLabel(QStringLiteral("Hz")));
    AddRow(grid, QStringLiteral("Full Scale 1"), Edit("EdtFS1", 10), UnitsLabel("lblFS1Units"));
    AddRow(grid, QStringLiteral("Resolution 1"), List("CBxRes1", 6));
    AddRow(grid, QStringLiteral("Full Scale 2"), Edit("EdtFs2", 10), UnitsLabel("LblFS2Units"));
    AddRow(grid, QStringLiteral("Resolution 2"), List("CBxRes2", 6));
    AddRow(grid, QStringLiteral("Additive Tare Limit"), Edit("edtAddTare", 10),
           UnitsLabel("lblAddTareUnits"));
    auto* hiRes = new QCheckBox(QStringLiteral("High Resolution (x10)"));
    hiRes->setObjectName(QStringLiteral("CkBHiRes"));
    grid->addWidget(hiRes, grid->rowCount(), 1, 1, 2);
    layout->addStretch(1);
    return page;
}
