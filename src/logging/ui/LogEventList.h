#pragma once
// TEventList: the events of the log listed beside the chart (time, kind, value); choosing one
// tells the page, which moves the view there. The rows follow the chart model's events: new
// events are added as rows, a cleared or replaced list starts again.
#include <QAbstractTableModel>
#include <QTreeView>
#include <functional>

class TLogEvents;

class TEventTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TEventTableModel(const TLogEvents& events, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Brings the rows in step with the events.
    void Refresh();

private:
    const TLogEvents& FEvents;
    int FRows = 0;
    int FResets = 0;
};

class TEventList : public QTreeView
{
    Q_OBJECT
public:
    explicit TEventList(const TLogEvents& events, QWidget* parent = nullptr);

    void Refresh();
    TEventTableModel& Model() { return *FModel; }
    // An event was clicked or chosen with Enter: its index.
    std::function<void(std::size_t)> OnEventChosen;

private:
    TEventTableModel* FModel;
};
