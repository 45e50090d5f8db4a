// The Special page: what the front keys and the remote inputs do, and the buzzer.
#include "EditorParts.h"
#include "SettingsEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace EditorParts;

// Builds the page as two columns, front keys, function key and buzzer on the left and the remote
// inputs on the right, and returns it for the constructor to add as a tab, which gives the tab
// widget ownership.
QWidget* TSettingsEditor::BuildSpecialPage()
{
    QWidget* page = Page("TSSpecial");
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);
    QGridLayout* keys = Section(left, QStringLiteral("Front Key Settings"), "GBxFrontKeys");
    AddRow(keys, QStringLiteral("Zero"), List("CBxZBut", 10));
    AddRow(keys, QStringLiteral("Tare"), List("CBxTbut", 10));
    AddRow(keys, QStringLiteral("Gross/Net"), List("CBxGbut", 10));
    AddRow(keys, QStringLiteral("Print"), List("CBxPbut", 10));
    AddRow(keys, QStringLiteral("Function"), List("CBxFbut", 10));
    QGridLayout* function = Section(left, QStringLiteral("Function Key"), "GBxFunctionKey");
    AddRow(function, QStringLiteral("Function"), List("cbFunctionKey", 16));
    QGridLayout* buzzer = Section(left);
    AddRow(buzzer, QStringLiteral("Buzzer Enable"), List("cbBuzEn", 6));
    // The stretch takes the spare height, so the sections stay together at the top.
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    QGridLayout* remote = Section(right, QStringLiteral("Remote Key Settings"), "GBxRemoteKeys");
    // The label takes its number from the seventh character of the name, so "CBxRem3" becomes
    // "Remote 3"; this works only for single digits after a prefix of six characters.
    for (const char* name :
         {"CBxRem1", "CBxRem2", "CBxRem3", "CBxRem4", "CBxRem5", "CBxRem6", "CBxRem7", "CBxRem8"})
        AddRow(remote, QStringLiteral("Remote %1").arg(name[6]), List(name, 16));
    right->addStretch(1);
    // Spare width goes to the right of both columns.
    columns->addStretch(1);
    return page;
}
