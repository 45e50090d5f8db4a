#pragma once
// TFrmCompare lists what differs between two settings records, one row per setting (page,
// setting, value before, value after) in the order of the pages: to look at ("Compare with
// File...", a backup's "Compare"), or to confirm a write with Write and Cancel.
#include "SettingsDiff.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class TFrmCompare : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCompare(QWidget* parent = nullptr);

    // Compare mode: the file set against one of several records, chosen in the list above
    // (for each name, compare gives the changes from that record to the file).
    void SetSources(const QString& heading, const QStringList& names,
                    std::function<QList<TSettingChange>(int source)> compare);
    // Confirm mode: the changes a write makes, with Write and Cancel; true for Write.
    bool Confirm(const QString& heading, const QList<TSettingChange>& changes);

    void ShowChanges(const QList<TSettingChange>& changes);

    QLabel* LblHeading;
    QComboBox* CBxAgainst;
    QTreeWidget* LvChanges;
    QLabel* LblSummary;
    QPushButton* BtnWrite;
    QPushButton* BtnCancel;
    QPushButton* BtnClose;

private:
    std::function<QList<TSettingChange>(int)> FCompare;
};
