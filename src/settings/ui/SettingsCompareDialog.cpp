/*
 * Shows a list of setting changes in a dialog that serves two purposes with the same widgets.
 * SetSources turns it into a viewer that recomputes the list through a callback whenever another
 * source is picked, and Confirm turns it into a modal question whose answer is the return value.
 * Both set the title, heading and visible buttons anew, so one dialog can be switched between
 * them, and both fill the rows and the summary through ShowChanges.
 */
#include "SettingsCompareDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrmCompare::TFrmCompare(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare Settings"));
    // The widgets are created without a parent; adding them to the layout installed on the dialog
    // makes the dialog their parent, which then deletes them.
    LblHeading = new QLabel;
    LblHeading->setObjectName(QStringLiteral("LblHeading"));
    LblHeading->setWordWrap(true);
    CBxAgainst = new QComboBox;
    CBxAgainst->setObjectName(QStringLiteral("CBxAgainst"));
    CBxAgainst->hide();
    LvChanges = new QTreeWidget;
    LvChanges->setObjectName(QStringLiteral("LvChanges"));
    LvChanges->setHeaderLabels(
        {QStringLiteral("Page"), QStringLiteral("Setting"), QStringLiteral("From"), QStringLiteral("To")});
    LvChanges->setRootIsDecorated(false);
    LvChanges->setAlternatingRowColors(true);
    LvChanges->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LblSummary = new QLabel;
    LblSummary->setObjectName(QStringLiteral("LblSummary"));

    BtnWrite = new QPushButton(QStringLiteral("Write"));
    BtnWrite->setObjectName(QStringLiteral("BtnWrite"));
    BtnCancel = new QPushButton(QStringLiteral("Cancel"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnClose = new QPushButton(QStringLiteral("Close"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    // Write is the one button that accepts. Cancel and Close both reject, so exec() tells a write
    // from every other way out.
    connect(BtnWrite, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(CBxAgainst, &QComboBox::currentIndexChanged, this, [this](int source) {
        // The index is -1 when the list has no selection, and FCompare is empty in confirm mode;
        // neither case has anything to compare.
        if (FCompare && source >= 0)
            ShowChanges(FCompare(source));
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LblSummary, 1);
    buttons->addWidget(BtnWrite);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblHeading);
    layout->addWidget(CBxAgainst);
    layout->addWidget(LvChanges, 1);
    layout->addLayout(buttons);
    resize(720, 420);
}

void TFrmCompare::ShowChanges(const QList<TSettingChange>& changes)
{
    LvChanges->clear();
    // Constructing an item with the tree as parent appends it as a row and gives the tree
    // ownership; clear() above deletes the rows of the call before.
    for (const TSettingChange& change : changes)
        new QTreeWidgetItem(LvChanges, {change.page, change.setting, change.before, change.after});
    LblSummary->setText(changes.isEmpty()     ? QStringLiteral("No setting differs")
                        : changes.size() == 1 ? QStringLiteral("1 setting differs")
                                              : QStringLiteral("%1 settings differ").arg(changes.size()));
}

void TFrmCompare::SetSources(const QString& heading, const QStringList& names,
                             std::function<QList<TSettingChange>(int source)> compare)
{
    setWindowTitle(QStringLiteral("Compare Settings"));
    LblHeading->setText(heading);
    BtnWrite->hide();
    BtnCancel->hide();
    BtnClose->show();
    BtnClose->setDefault(true);
    FCompare = std::move(compare);
    // Adding names to an empty list selects the first one, which would run the comparison from the
    // signal and then again at the end of this method.
    CBxAgainst->blockSignals(true);
    CBxAgainst->clear();
    CBxAgainst->addItems(names);
    CBxAgainst->blockSignals(false);
    CBxAgainst->setVisible(names.size() > 1);
    // Source 0 matches the entry selected after filling. It is asked for even when names is empty,
    // so compare must accept 0.
    ShowChanges(FCompare ? FCompare(0) : QList<TSettingChange>{});
}

bool TFrmCompare::Confirm(const QString& heading, const QList<TSettingChange>& changes)
{
    setWindowTitle(QStringLiteral("Write Settings"));
    LblHeading->setText(heading);
    // Dropping the callback releases whatever it captured and keeps the hidden source list from
    // replacing the changes to be confirmed.
    FCompare = nullptr;
    CBxAgainst->hide();
    BtnWrite->show();
    BtnCancel->show();
    BtnClose->hide();
    // Enter does not start a write by default: Write has to be chosen on purpose.
    BtnCancel->setDefault(true);
    ShowChanges(changes);
    return exec() == QDialog::Accepted;
}
