#pragma once

#include "GridFilter.h"
#include "RelativeDates.h"

#include <QAbstractItemModel>
#include <QDate>

#include <memory>
#include <optional>
#include <vector>

class ItemTableModel;
struct ItemRecord;

struct ColumnSort
{
    int column; // a model column (ItemField)
    Qt::SortOrder order = Qt::AscendingOrder;

    bool operator==(const ColumnSort &) const = default;
};

// What one grid view shows of the item table: the rows its filter lets through, ordered by its
// sort columns, under group rows for its grouping columns (nested in their order). Group rows
// carry their value and the count of items under them. Columns are those of ItemTableModel.
//
// Changes of single rows (a capture, an edit, a delete) move only that row; the filter, sort
// and grouping are applied anew only when they change.
class GridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // A group row's "Caption: value" and its summary.
    static constexpr int GroupTextRole = Qt::UserRole + 1;
    static constexpr int GroupSummaryRole = Qt::UserRole + 2;

    explicit GridModel(ItemTableModel &source, QObject *parent = nullptr);
    ~GridModel() override;

    ItemTableModel &source() const { return m_source; }

    // Filter, sort and grouping at once, applied in one pass.
    void setViewState(const FilterGroup &filter, bool filterActive, const std::vector<ColumnSort> &sorting,
                      const std::vector<ColumnSort> &grouping);
    // knownRows: the item-table rows this filter lets through, when another view has just
    // worked them out.
    void setFilter(const FilterGroup &root, bool active, const std::vector<int> *knownRows = nullptr);
    const FilterGroup &filter() const { return m_filter; }
    bool isFilterActive() const { return m_filterActive; }
    // The search applies on top of the filter: a row shows when it passes both. An empty group
    // searches for nothing.
    void setSearch(const FilterGroup &search, const std::vector<int> *knownRows = nullptr);
    const FilterGroup &search() const { return m_search; }
    // The filter and the search that decide which rows show, joined.
    FilterGroup shownRowsFilter() const;
    void setSorting(const std::vector<ColumnSort> &sorting);
    const std::vector<ColumnSort> &sorting() const { return m_sorting; }
    void setGrouping(const std::vector<ColumnSort> &grouping);
    const std::vector<ColumnSort> &grouping() const { return m_grouping; }
    bool isGroupedBy(int column) const;
    // The format of the count shown on every group row (",0 Items").
    void setGroupSummaryFormat(const QString &format);
    const QString &groupSummaryFormat() const { return m_groupSummaryFormat; }
    // Relative date groups and date ranges count from this day.
    void setToday(QDate today);
    QDate today() const { return m_today; }

    // The item-table row behind an index; -1 for a group row.
    int itemRow(const QModelIndex &index) const;
    bool isGroupRow(const QModelIndex &index) const;
    // Nesting depth of a row: 0 for the outermost rows.
    int level(const QModelIndex &index) const;
    // The index that shows this item-table row, or an invalid one when the filter hides it.
    QModelIndex indexOfItemRow(int itemRow, int column = 0) const;
    // Items that pass the filter, and the sum of their sizes.
    int visibleItemCount() const;
    double visibleSizeSum() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The rows were laid out anew (filter, sort or grouping changed): selection and focus are gone.
    void rebuilt();
    // The count or the size sum of the shown items may have changed.
    void summariesChanged();
    // A changed item leaves its place for another (its rows are removed, then inserted again
    // when it still passes the filter).
    void itemMoving(int itemRow);
    void itemMoved(int itemRow);

private:
    struct Node;
    struct SortKeys;

    void rebuild(const std::vector<int> *knownRows = nullptr);
    void insertItem(int itemRow);
    void removeItem(int itemRow, bool rowDeleted);
    void itemChanged(int itemRow);
    void shiftItemRows(int from, int delta);
    bool passesFilter(const ItemRecord &row) const;

    SortKeys sortKeys(const ColumnSort &column, const std::vector<int> &rows, bool grouping) const;
    QVariant groupKey(int level, const ItemRecord &row) const;
    int compareKeys(int level, const QVariant &a, const QVariant &b) const;
    int compareRows(int a, int b) const;
    // The leaf holding an item-table row and the row's position there.
    std::pair<Node *, int> locate(int itemRow) const;
    void recount(Node *node);
    void notifyGroupRows(Node *node);
    QModelIndex indexOfNode(const Node *node) const;
    Node *nodeOf(const QModelIndex &groupIndex) const;
    QString groupValueText(const Node &node) const;

    ItemTableModel &m_source;
    FilterGroup m_filter;
    bool m_filterActive = false;
    FilterGroup m_search;
    std::optional<RowFilter> m_rowFilter;
    std::vector<ColumnSort> m_sorting;
    std::vector<ColumnSort> m_grouping;
    QString m_groupSummaryFormat;
    QDate m_today;
    RelativeDateGroups m_dateGroups;
    std::unique_ptr<Node> m_root;
};
