/*
 * Shows the log's events as a three-column table that reads each cell from the event store when
 * the view asks for it. The model itself keeps only a row count and the store's reset counter; its
 * Refresh compares both with the store and tells the view either to start again or that rows were
 * added. Until Refresh is called the view keeps to the old count, so it has to follow a change of
 * the events. Choosing a row passes its number, which is also the event's index, to OnEventChosen.
 */
#include "LogEventList.h"

#include "LogEvents.h"

#include <QHeaderView>

namespace
{

// ColumnCount stays last, so that it equals the number of columns before it, here 3.
enum TColumn { colTime, colKind, colValue, ColumnCount };

} // namespace

TEventTableModel::TEventTableModel(const TLogEvents& events, QObject* parent)
    : QAbstractTableModel(parent), FEvents(events), FRows(static_cast<int>(events.Count())),
      FResets(events.Resets())
{
}

int TEventTableModel::rowCount(const QModelIndex& parent) const
{
    // The rows have no children: without the 0 for a valid parent the tree view would find the
    // whole list again under each row.
    return parent.isValid() ? 0 : FRows;
}

int TEventTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TEventTableModel::data(const QModelIndex& index, int role) const
{
    // FRows can lag behind the store: after a clear the view may still ask for rows that are gone,
    // and gets an empty value instead of a read past the end.
    if (!index.isValid() || index.row() >= FRows || static_cast<std::size_t>(index.row()) >= FEvents.Count())
        return {};
    const TLogEvent& e = FEvents.At(static_cast<std::size_t>(index.row()));
    if (role == Qt::TextAlignmentRole && index.column() != colKind)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case colTime:
        return QString::number(e.Time, 'f', 3);
    case colKind:
        return QString::fromLatin1(e.KindText());
    case colValue:
        return e.Value ? QString::number(*e.Value, 'f', e.Decimals) : QString();
    default:
        return {};
    }
}

QVariant TEventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colTime:
        return QStringLiteral("Time (s)");
    case colKind:
        return QStringLiteral("Event");
    case colValue:
        return QStringLiteral("Value");
    default:
        return {};
    }
}

// Events mostly come at the end; one put among the others shows once every row is refreshed.
void TEventTableModel::Refresh()
{
    const int count = static_cast<int>(FEvents.Count());
    // The count alone is not enough: with 5 rows shown, a clear followed by 7 new events would
    // pass for 2 added rows.
    if (FEvents.Resets() != FResets || count < FRows) {
        beginResetModel();
        FResets = FEvents.Resets();
        FRows = count;
        endResetModel();
        return;
    }
    if (count == FRows)
        return;
    const int before = FRows;
    // The last row is inclusive: going from 5 to 7 events inserts rows 5 to 6. FRows has to change
    // between the begin and end calls, as Qt's models require.
    beginInsertRows(QModelIndex(), before, count - 1);
    FRows = count;
    endInsertRows();
    if (before > 0)
        emit dataChanged(index(0, 0), index(before - 1, ColumnCount - 1));
}

TEventList::TEventList(const TLogEvents& events, QWidget* parent)
    : QTreeView(parent), FModel(new TEventTableModel(events, this))
{
    setObjectName(QStringLiteral("LstEvents"));
    setModel(FModel);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(colTime, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(colKind, QHeaderView::ResizeToContents);
    header()->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("0000.00")));
    // OnEventChosen is tested at each choice, so it may be set after the list is made; while it is
    // empty a click does nothing more than select.
    const auto chosen = [this](const QModelIndex& index) {
        if (index.isValid() && OnEventChosen)
            OnEventChosen(static_cast<std::size_t>(index.row()));
    };
    connect(this, &QTreeView::clicked, this, chosen);
    connect(this, &QTreeView::activated, this, chosen);
}

void TEventList::Refresh()
{
    FModel->Refresh();
}
