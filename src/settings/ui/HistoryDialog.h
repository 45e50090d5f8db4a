#pragma once
// TFrmHistory shows the backups the program keeps: the units on the left (serial number,
// number of backups, the latest), the chosen unit's backups on the right (date, kind, file),
// each with Compare (a settings backup against the settings on the pages or the indicator's)
// and Write to indicator (an ordinary write of that file, with a backup of its own first).
#include "SettingsHistory.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

class TFrmHistory : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmHistory(const TSettingsHistory& history, QWidget* parent = nullptr);

    // The lists again from the folder (after a write has added a backup).
    void Refresh();
    // The backup chosen in the right-hand list.
    std::optional<TSettingsHistory::TBackup> SelectedBackup() const;

    std::function<void(const TSettingsHistory::TBackup&)> OnCompare;
    std::function<void(const TSettingsHistory::TBackup&)> OnWrite;
    // Whether a backup can be written now (an indicator connected).
    std::function<bool()> CanWrite;

    QLabel* LblFolder;
    QTreeWidget* LvUnits;
    QTreeWidget* LvBackups;
    QPushButton* BtnCompare;
    QPushButton* BtnWrite;
    QPushButton* BtnClose;

private:
    void ShowUnit();
    void UpdateButtons();

    const TSettingsHistory& FHistory;
    QList<TSettingsHistory::TBackup> FBackups;
};
