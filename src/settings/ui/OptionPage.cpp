// The Option page: operating mode, averaging, anti-jitter, motion and the zero settings.
#include "EditorParts.h"
#include "SettingsEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace EditorParts;

// The object names tie the controls to their binding rows, which also supply the entries of the
// lists. The numbers are minimum widths in characters.
QWidget* TSettingsEditor::BuildOptionPage()
{
    QWidget* page = Page("TSOption");
    auto* layout = new QVBoxLayout(page);
    // No title is given, so the grid stands without a group box.
    QGridLayout* grid = Section(layout);
    AddRow(grid, QStringLiteral("Mode"), List("CBxMode", 12));
    AddRow(grid, QStringLiteral("Filter"), List("CBxAvSetting", 6));
    AddRow(grid, QStringLiteral("Anti-Jitter"), List("CBxJitter", 8));
    AddRow(grid, QStringLiteral("Motion"), List("CBxMotion", 22));
    AddRow(grid, QStringLiteral("Zero Tracking"), List("CBxZTrac", 22));
    AddRow(grid, QStringLiteral("Zero Range"), List("CBxZRange", 14));
    AddRow(grid, QStringLiteral("Auto-Zero"), List("CBxAZero", 6));
    // A typed weight value rather than a list, so it has a units label beside it.
    AddRow(grid, QStringLiteral("Zero Band"), Edit("EdtZband", 10), UnitsLabel("lblZbandUnits"));
    layout->addStretch(1);
    return page;
}
