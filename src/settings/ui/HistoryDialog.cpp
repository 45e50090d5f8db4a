/*
 * Lists the units that have backups and the backups of the chosen unit, and hands the chosen
 * backup to the OnCompare and OnWrite callbacks. Refresh reads the units and calls ShowUnit, which
 * reads that unit's backups into FBackups and ends in UpdateButtons; a change of selection enters
 * the same chain further down. Rows of the right-hand list and elements of FBackups share one
 * order, and SelectedBackup relies on it. The history is held by reference and must outlive the
 * dialog.
 */
#include "HistoryDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// An invalid date gives an empty cell.
QString When(const QDateTime& when)
{
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QTreeWidget* List(const char* name, const QStringList& headers)
{
    auto* list = new QTreeWidget;
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels(headers);
    // The lists are flat, so the space for expand arrows is dropped. SelectedBackup can therefore
    // look among top-level items alone.
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

} // namespace

TFrmHistory::TFrmHistory(const TSettingsHistory& history, QWidget* parent)
    : QDialog(parent), FHistory(history)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));
    LblFolder = new QLabel(QStringLiteral("Backups in %1").arg(QDir::toNativeSeparators(history.Root())));
    LblFolder->setObjectName(QStringLiteral("LblFolder"));
    LblFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LvUnits = List("LvUnits",
                   {QStringLiteral("Serial number"), QStringLiteral("Backups"), QStringLiteral("Latest")});
    LvBackups = List("LvBackups", {QStringLiteral("Date"), QStringLiteral("Kind"), QStringLiteral("File")});
    BtnCompare = new QPushButton(QStringLiteral("Compare"));
    BtnCompare->setObjectName(QStringLiteral("BtnCompare"));
    BtnWrite = new QPushButton(QStringLiteral("Write to indicator"));
    BtnWrite->setObjectName(QStringLiteral("BtnWrite"));
    BtnClose = new QPushButton(QStringLiteral("Close"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));

    // The connections are made before the lists are filled; Refresh and ShowUnit block the lists'
    // signals while they fill them.
    connect(LvUnits, &QTreeWidget::currentItemChanged, this, [this] { ShowUnit(); });
    connect(LvBackups, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(BtnCompare, &QPushButton::clicked, this, [this] {
        if (const auto backup = SelectedBackup(); backup && OnCompare)
            OnCompare(*backup);
    });
    connect(BtnWrite, &QPushButton::clicked, this, [this] {
        // SelectedBackup returns a copy, so the callback's argument stays valid even if FBackups
        // is refilled meanwhile.
        if (const auto backup = SelectedBackup(); backup && OnWrite) {
            OnWrite(*backup);
            // A write makes a backup of its own first, so the lists are read again to show it.
            Refresh();
        }
    });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* lists = new QHBoxLayout;
    lists->addWidget(LvUnits, 2);
    lists->addWidget(LvBackups, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnCompare);
    buttons->addWidget(BtnWrite);
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblFolder);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(860, 420);
    // Has to come last, as it uses both lists and the buttons. CanWrite is still unset here, so
    // this first pass enables Write by the selection alone.
    Refresh();
}

// Remembers the selection as serial number and path, not as items, because clear() deletes the
// items. Both are looked up again in the new lists.
void TFrmHistory::Refresh()
{
    const QString unit = LvUnits->currentItem() ? LvUnits->currentItem()->text(0) : QString();
    const QString backup = SelectedBackup() ? SelectedBackup()->path : QString();
    // Without the block, clearing and selecting would run ShowUnit for each change; the one call
    // after the refill replaces them.
    LvUnits->blockSignals(true);
    LvUnits->clear();
    for (const TSettingsHistory::TUnit& u : FHistory.Units()) {
        auto* item = new QTreeWidgetItem(LvUnits, {u.serial, QString::number(u.backups), When(u.latest)});
        if (u.serial == unit)
            LvUnits->setCurrentItem(item);
    }
    // Falls back to the first unit when nothing was selected before or the earlier unit is gone.
    if (!LvUnits->currentItem() && LvUnits->topLevelItemCount() > 0)
        LvUnits->setCurrentItem(LvUnits->topLevelItem(0));
    LvUnits->blockSignals(false);
    ShowUnit();
    // Must follow ShowUnit, which fills FBackups and selects the newest backup. That one stays
    // selected if the remembered path is not found. Signals are on again here, so a change of row
    // updates the buttons.
    for (int i = 0; i < FBackups.size(); ++i)
        if (FBackups[i].path == backup)
            LvBackups->setCurrentItem(LvBackups->topLevelItem(i));
}

void TFrmHistory::ShowUnit()
{
    // Keeps UpdateButtons from running while the rows and FBackups do not match.
    LvBackups->blockSignals(true);
    LvBackups->clear();
    FBackups = LvUnits->currentItem() ? FHistory.Backups(LvUnits->currentItem()->text(0))
                                      : QList<TSettingsHistory::TBackup>{};
    // Newest first; the index of an item is its place in FBackups.
    std::reverse(FBackups.begin(), FBackups.end());
    for (const TSettingsHistory::TBackup& b : FBackups)
        new QTreeWidgetItem(LvBackups,
                            {When(b.when), TSettingsHistory::KindName(b.kind), QFileInfo(b.path).fileName()});
    if (LvBackups->topLevelItemCount() > 0)
        LvBackups->setCurrentItem(LvBackups->topLevelItem(0));
    LvBackups->blockSignals(false);
    UpdateButtons();
}

std::optional<TSettingsHistory::TBackup> TFrmHistory::SelectedBackup() const
{
    // The position -1 stands for no selection. The upper bound guards the moments when the list
    // and FBackups differ in length.
    const int at = LvBackups->currentItem() ? LvBackups->indexOfTopLevelItem(LvBackups->currentItem()) : -1;
    if (at < 0 || at >= FBackups.size())
        return std::nullopt;
    return FBackups[at];
}

void TFrmHistory::UpdateButtons()
{
    const auto backup = SelectedBackup();
    // A calibration backup is opaque blocks: there is nothing to compare in words.
    BtnCompare->setEnabled(backup && backup->kind == TSettingsHistory::TKind::Settings);
    // An unset CanWrite counts as yes.
    BtnWrite->setEnabled(backup && (!CanWrite || CanWrite()));
}
