/*
 * Shows the flat rows of an item table as a filtered, sorted and optionally grouped tree. A reset
 * of the source or a new filter, search, sort or grouping goes through rebuild(), which makes all
 * nodes anew; single rows are worked into the standing tree by insertItem(), removeItem() and
 * itemChanged(). The nodes keep item-table row numbers and not records, so the numbers must be
 * shifted whenever table rows move, before the table is read through them. Counts and size sums
 * are kept in each node and renewed from the bottom up after a change.
 */
#include "GridModel.h"

#include "BidiControls.h"
#include "CellValues.h"
#include "GridColumns.h"
#include "ItemTableModel.h"
#include "NumberFormat.h"

#include "core/Texts.h"
#include "core/items/ItemTable.h"

#include <QLocale>

#include <algorithm>
#include <limits>

// A group, or the root above them all. Model indexes carry a pointer to the parent node of their
// row, so a node must stay at its address as long as indexes into it are in use; holding groups by
// unique_ptr lets the vector grow without moving them.
struct GridModel::Node
{
    Node *parent = nullptr;
    // Must equal the node's place in parent->groups, because indexOfNode() and removeItem() use it
    // without searching.
    int indexInParent = 0;
    int level = -1; // -1: the root
    QVariant key;
    // A node holds either groups or item rows.
    std::vector<std::unique_ptr<Node>> groups;
    std::vector<int> rows;
    // Counts the items at any depth below, not the direct children: a group with subgroups of 3
    // and 4 items has count 7 and childCount() 2.
    int count = 0;
    double sizeSum = 0;

    int childCount() const { return int(groups.empty() ? rows.size() : groups.size()); }
    bool holdsGroups() const { return !groups.empty(); }
    // Needs an item below the node. Groups satisfy this because a group is removed together with
    // its last item; an empty root does not.
    int firstItemRow() const { return holdsGroups() ? groups.front()->firstItemRow() : rows.front(); }
    void renumberFrom(size_t position)
    {
        for (size_t i = position; i < groups.size(); ++i)
            groups[i]->indexInParent = int(i);
    }
};

// One row's key of a sort or group column, in the order of that column.
struct GridModel::SortKeys
{
    bool text = false;
    bool descending = false;
    // Both vectors are as long as the whole table when used, but only the rows given to sortKeys()
    // are filled in, so compare() means something for those rows only.
    std::vector<double> numbers; // by item-table row
    std::vector<QString> texts;  // folded, by item-table row

    int compare(int a, int b) const
    {
        int result;
        if (text) {
            result = texts[size_t(a)].compare(texts[size_t(b)]);
        } else {
            const double x = numbers[size_t(a)];
            const double y = numbers[size_t(b)];
            // Compared and not subtracted, because two missing dates are both minus infinity and
            // their difference would be NaN instead of 0.
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
        return descending ? -result : result;
    }
};

// Works out the keys before sorting, so that a text is folded once per row and not at each
// comparison. The result is indexed by table row: the key of row 7 is at 7, however few rows are
// shown.
GridModel::SortKeys GridModel::sortKeys(const ColumnSort &column, const std::vector<int> &rows, bool grouping) const
{
    const ItemTable &table = m_source.table();
    const auto field = ItemField(column.column);
    SortKeys keys;
    keys.descending = column.order == Qt::DescendingOrder;
    keys.text = IsTextField(field);
    if (keys.text)
        keys.texts.resize(size_t(table.rowCount()));
    else
        keys.numbers.resize(size_t(table.rowCount()));
    for (int row : rows) {
        const ItemRecord &record = table.row(row);
        if (keys.text) {
            keys.texts[size_t(row)] = FoldedText(TextOf(record, field));
        } else if (grouping && field == ItemField::LastUsed) {
            // Grouping by LastUsed goes by the rank of the relative date range, so items of one
            // range share a group. As a sort column it goes by the exact moment, in the next
            // branch.
            keys.numbers[size_t(row)] = m_dateGroups.rankOf(record.lastUsed);
        } else if (IsDateField(field)) {
            const QDateTime &moment = DateOf(record, field);
            // A missing date sorts before the others when ascending. Milliseconds since 1970 are
            // around 1.7e12 today, far below 2^53, so the double holds them exactly.
            keys.numbers[size_t(row)] =
                moment.isValid() ? double(moment.toMSecsSinceEpoch()) : -std::numeric_limits<double>::infinity();
        } else {
            keys.numbers[size_t(row)] = NumberOf(record, field);
        }
    }
    return keys;
}

namespace {

// Searches nested groups too, since one range condition at any depth makes the filter depend on
// the current day.
bool usesDateRange(const FilterGroup &group)
{
    return std::any_of(group.conditions.begin(), group.conditions.end(),
                       [](const FilterCondition &c) { return c.op == FilterOperator::InDateRange; })
           || std::any_of(group.groups.begin(), group.groups.end(), usesDateRange);
}

bool isYesNoColumn(int column)
{
    return column == int(ItemField::Favorite) || column == int(ItemField::Protected)
           || column == int(ItemField::WithReminder);
}

// A missing date comes first.
int dateOrder(const QDateTime &a, const QDateTime &b)
{
    // The lowest number puts a missing date where the minus infinity of sortKeys() puts it, so
    // groups found later by key are in the order rebuild() made.
    const qint64 msA = a.isValid() ? a.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    const qint64 msB = b.isValid() ? b.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    return msA < msB ? -1 : (msA > msB ? 1 : 0);
}

} // namespace

// m_dateGroups is built from m_today, so the class must declare m_today before it; members are
// initialized in the order of declaration.
GridModel::GridModel(ItemTableModel &source, QObject *parent)
    : QAbstractItemModel(parent),
      m_source(source),
      m_today(QDate::currentDate()),
      m_dateGroups(m_today, QLocale().firstDayOfWeek()),
      m_root(std::make_unique<Node>())
{
    connect(&source, &QAbstractItemModel::modelReset, this, [this] { rebuild(); });
    connect(&source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        // The source already counts the new rows. With rows 2 to 3 put into a table of 5, 4 is
        // less than 7, and the old rows 2, 3 and 4 become 5 minus 1, 5 and 6. The shift must come
        // first, as insertItem() compares by reading the table through the stored numbers.
        if (last + 1 < m_source.rowCount()) // not appended: the rows after them move down
            shiftItemRows(first, last - first + 1);
        for (int row = first; row <= last; ++row)
            insertItem(row);
    });
    connect(&source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        // Goes from the last row to the first, so that shifting the numbers behind a removed row
        // leaves those still to be removed alone.
        for (int row = last; row >= first; --row)
            removeItem(row, true);
    });
    connect(&source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Only a change of a single row is filtered, grouped and sorted again. The source
                // must therefore report changed values row by row.
                if (topLeft.row() == bottomRight.row())
                    itemChanged(topLeft.row());
                else if (rowCount() > 0) // only how the cells look changed
                    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            });
    rebuild();
}

GridModel::~GridModel() = default;

// Takes the whole state at once, so that several changes cost one rebuild. An unchanged state
// returns early, because a model reset makes attached views drop their selection.
void GridModel::setViewState(const FilterGroup &filter, bool filterActive, const std::vector<ColumnSort> &sorting,
                             const std::vector<ColumnSort> &grouping)
{
    if (filter == m_filter && filterActive == m_filterActive && sorting == m_sorting && grouping == m_grouping)
        return;
    m_filter = filter;
    m_filterActive = filterActive;
    m_sorting = sorting;
    m_grouping = grouping;
    rebuild();
}

// knownRows replaces the filter test in rebuild(). It must hold, in table order, just the rows
// that pass the new filter together with the current search.
void GridModel::setFilter(const FilterGroup &root, bool active, const std::vector<int> *knownRows)
{
    if (root == m_filter && active == m_filterActive)
        return;
    m_filter = root;
    m_filterActive = active;
    rebuild(knownRows);
}

void GridModel::setSearch(const FilterGroup &search, const std::vector<int> *knownRows)
{
    if (search == m_search)
        return;
    m_search = search;
    rebuild(knownRows);
}

FilterGroup GridModel::shownRowsFilter() const
{
    const bool filtered = m_filterActive && !m_filter.isEmpty();
    // With neither in force this returns the empty search, which rebuild() takes as no filter.
    if (!filtered || m_search.isEmpty())
        return filtered ? m_filter : m_search;
    // The default join And makes both apply, and each keeps its own join as a subgroup: a filter
    // "a or b" with a search "c or d" becomes "(a or b) and (c or d)".
    FilterGroup both;
    both.groups = {m_filter, m_search};
    return both;
}

void GridModel::setSorting(const std::vector<ColumnSort> &sorting)
{
    setViewState(m_filter, m_filterActive, sorting, m_grouping);
}

void GridModel::setGrouping(const std::vector<ColumnSort> &grouping)
{
    setViewState(m_filter, m_filterActive, m_sorting, grouping);
}

bool GridModel::isGroupedBy(int column) const
{
    return std::any_of(m_grouping.begin(), m_grouping.end(),
                       [column](const ColumnSort &g) { return g.column == column; });
}

void GridModel::setGroupSummaryFormat(const QString &format)
{
    m_groupSummaryFormat = format;
    if (m_root->holdsGroups())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void GridModel::setToday(QDate today)
{
    if (today == m_today)
        return;
    m_today = today;
    m_dateGroups = RelativeDateGroups(today, QLocale().firstDayOfWeek());
    // Nothing else in the tree depends on the day. Without a rebuild the row filter stays compiled
    // for the former day, which makes no difference when it has no range condition.
    if (isGroupedBy(int(ItemField::LastUsed)) || usesDateRange(shownRowsFilter()))
        rebuild();
}

bool GridModel::passesFilter(const ItemRecord &row) const
{
    return !m_rowFilter || m_rowFilter->accepts(row);
}

// Must tell groups apart just as sortKeys() does when grouping, or an inserted item would land in
// another group than after a rebuild.
QVariant GridModel::groupKey(int level, const ItemRecord &row) const
{
    const int column = m_grouping[size_t(level)].column;
    if (column == int(ItemField::LastUsed))
        return m_dateGroups.rankOf(row.lastUsed);
    return row.value(ItemField(column));
}

// Orders stored group keys as SortKeys::compare() orders rows; insertItem() searches the groups by
// halves and relies on that. Ranks 2 and 5 give -3, turned into 3 when descending, so rank 5 then
// comes first.
int GridModel::compareKeys(int level, const QVariant &a, const QVariant &b) const
{
    const ColumnSort &group = m_grouping[size_t(level)];
    const auto field = ItemField(group.column);
    int result;
    if (field == ItemField::LastUsed)
        result = a.toInt() - b.toInt();
    else if (IsTextField(field))
        result = CompareFolded(a.toString(), b.toString());
    else if (IsDateField(field))
        result = dateOrder(a.toDateTime(), b.toDateTime());
    else
        result = a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    return group.order == Qt::AscendingOrder ? result : -result;
}

// Data rows: by the sort columns, then in table order.
int GridModel::compareRows(int a, int b) const
{
    const ItemTable &table = m_source.table();
    for (const ColumnSort &sort : m_sorting) {
        const int result = CompareCells(ItemField(sort.column), table.row(a), table.row(b));
        if (result != 0)
            return sort.order == Qt::AscendingOrder ? result : -result;
    }
    // The table order decides between equal cells, as the stable sort in rebuild() does. Two
    // different rows thus never compare as 0, and each item has one definite place.
    return a < b ? -1 : (a > b ? 1 : 0);
}

void GridModel::rebuild(const std::vector<int> *knownRows)
{
    beginResetModel();
    // The compiled filter is kept after the rebuild, also with known rows, because passesFilter()
    // tests later inserts and changes with it.
    m_rowFilter.reset();
    if (const FilterGroup shown = shownRowsFilter(); !shown.isEmpty())
        m_rowFilter.emplace(shown, m_today);

    const ItemTable &table = m_source.table();
    std::vector<int> rows = knownRows ? *knownRows : RowsPassing(m_rowFilter ? &*m_rowFilter : nullptr, table.rows());

    // Groups first, then the sort columns; every key is worked out once per row.
    const size_t levels = m_grouping.size();
    // The keys of the group levels come first, so keys[level] below is the key of that level.
    std::vector<SortKeys> keys;
    for (size_t level = 0; level < levels; ++level)
        keys.push_back(sortKeys(m_grouping[level], rows, true));
    for (const ColumnSort &sort : m_sorting)
        keys.push_back(sortKeys(sort, rows, false));
    // Rows come in table order, so a stable sort needs no last tie-break.
    if (!keys.empty()) {
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (const SortKeys &key : keys) {
                const int result = key.compare(a, b);
                if (result != 0)
                    return result < 0;
            }
            return false;
        });
    }

    // Frees the old nodes, and with them what existing indexes point to, so it has to stay between
    // the begin and end of the reset.
    m_root = std::make_unique<Node>();
    if (levels == 0) {
        m_root->rows = std::move(rows);
    } else {
        // Holds the group now open at each level. The rows are sorted by the group keys first, so
        // a key that differs from the open group's begins a new group and an earlier one never
        // comes back.
        std::vector<Node *> path(levels, nullptr);
        for (int row : rows) {
            Node *parent = m_root.get();
            for (size_t level = 0; level < levels; ++level) {
                Node *current = path[level];
                if (!current || keys[level].compare(current->firstItemRow(), row) != 0) {
                    auto node = std::make_unique<Node>();
                    node->parent = parent;
                    node->level = int(level);
                    node->key = groupKey(int(level), table.row(row));
                    node->indexInParent = int(parent->groups.size());
                    current = node.get();
                    parent->groups.push_back(std::move(node));
                    path[level] = current;
                    // Closes the deeper groups of the former parent. For the keys (A, x), (A, y),
                    // (B, y), the third row opens B and needs a new y below it; without this it
                    // would join the y of A.
                    std::fill(path.begin() + long(level) + 1, path.end(), nullptr);
                }
                parent = current;
            }
            parent->rows.push_back(row);
        }
    }
    // Inner groups go first, because recount() adds up the totals already stored in the direct
    // children.
    const std::function<void(Node *)> countAll = [&](Node *node) {
        for (auto &group : node->groups)
            countAll(group.get());
        recount(node);
    };
    countAll(m_root.get());
    endResetModel();
    emit rebuilt();
    emit summariesChanged();
}

// Counts a node anew from its children; the caller walks up.
void GridModel::recount(Node *node)
{
    node->count = 0;
    node->sizeSum = 0;
    if (node->holdsGroups()) {
        for (const auto &group : node->groups) {
            node->count += group->count;
            node->sizeSum += group->sizeSum;
        }
    } else {
        const ItemTable &table = m_source.table();
        node->count = int(node->rows.size());
        for (int row : node->rows)
            node->sizeSum += table.row(row).itemSize;
    }
}

// Counts the node and its ancestors anew and shows their group rows again.
void GridModel::notifyGroupRows(Node *node)
{
    // Starts at the changed node and goes up, so each parent adds up totals that are already
    // right. Sibling groups keep theirs. The root has no row of its own, hence no signal for it.
    for (Node *n = node; n; n = n->parent) {
        recount(n);
        if (n->parent) {
            const QModelIndex groupRow = indexOfNode(n);
            emit dataChanged(groupRow, groupRow);
        }
    }
    emit summariesChanged();
}

// Changes numbers only. The items keep their order and places, so views need no signal. With from
// 5 and delta -1, the rows 2, 5, 9 become 2, 4, 8.
void GridModel::shiftItemRows(int from, int delta)
{
    const std::function<void(Node *)> shift = [&](Node *node) {
        for (auto &group : node->groups)
            shift(group.get());
        for (int &row : node->rows) {
            if (row >= from)
                row += delta;
        }
    };
    shift(m_root.get());
}

// Finds the leaf node and the position in it by going through the whole tree, so the cost grows
// with the items shown. A row the filter hides gives a null node and -1.
std::pair<GridModel::Node *, int> GridModel::locate(int itemRow) const
{
    std::pair<Node *, int> found{nullptr, -1};
    const std::function<bool(Node *)> search = [&](Node *node) {
        for (auto &group : node->groups) {
            if (search(group.get()))
                return true;
        }
        const auto it = std::find(node->rows.begin(), node->rows.end(), itemRow);
        if (it == node->rows.end())
            return false;
        found = {node, int(it - node->rows.begin())};
        return true;
    };
    search(m_root.get());
    return found;
}

// Goes down one group level at a time and makes the groups that are lacking. The record must
// already be in the table and the numbers of the rows behind it shifted.
void GridModel::insertItem(int itemRow)
{
    const ItemRecord &record = m_source.table().row(itemRow);
    if (!passesFilter(record))
        return;
    Node *node = m_root.get();
    const int levels = int(m_grouping.size());
    for (int level = 0; level < levels; ++level) {
        const QVariant key = groupKey(level, record);
        auto &groups = node->groups;
        // Finds the first group that does not come before the key: either the group itself or the
        // place for a new one. Among ascending keys 1, 4, 6, the key 5 gives position 2.
        const auto it =
            std::lower_bound(groups.begin(), groups.end(), key, [&](const std::unique_ptr<Node> &g, const QVariant &k) {
                return compareKeys(level, g->key, k) < 0;
            });
        if (it != groups.end() && compareKeys(level, (*it)->key, key) == 0) {
            node = it->get();
            continue;
        }
        // A new group, and new groups inside it down to the item.
        const int position = int(it - groups.begin());
        auto chain = std::make_unique<Node>();
        Node *inner = chain.get();
        inner->parent = node;
        inner->indexInParent = position;
        // Ends at the last level, which takes the item. With three levels and no match at level 1,
        // the chain consists of a level 1 group holding a level 2 group. Each inner group is the
        // only child, so its default index 0 is right.
        for (int deeper = level;; ++deeper) {
            inner->level = deeper;
            inner->key = groupKey(deeper, record);
            if (deeper + 1 == levels)
                break;
            auto child = std::make_unique<Node>();
            child->parent = inner;
            inner->groups.push_back(std::move(child));
            inner = inner->groups.back().get();
        }
        inner->rows.push_back(itemRow);
        // The chain is filled and counted before it is announced, so views see one new row with
        // its contents complete. Nodes above it are counted in notifyGroupRows().
        for (Node *n = inner; n != node; n = n->parent)
            recount(n);
        beginInsertRows(indexOfNode(node), position, position);
        groups.insert(groups.begin() + position, std::move(chain));
        // Must precede endInsertRows(), since views then ask for indexes, and those of the groups
        // moved down depend on the new numbers.
        node->renumberFrom(size_t(position));
        endInsertRows();
        notifyGroupRows(node);
        return;
    }
    auto &rows = node->rows;
    // Equal cells fall back to table order: between rows 3 and 9 with the same cells, row 5 goes
    // in the middle.
    const auto it = std::upper_bound(rows.begin(), rows.end(), itemRow,
                                     [this](int item, int other) { return compareRows(item, other) < 0; });
    const int position = int(it - rows.begin());
    beginInsertRows(indexOfNode(node), position, position);
    rows.insert(it, itemRow);
    endInsertRows();
    notifyGroupRows(node);
}

// rowDeleted tells whether the row has also left the table. If not, the item only leaves the tree
// and the other rows keep their numbers.
void GridModel::removeItem(int itemRow, bool rowDeleted)
{
    const auto [leaf, position] = locate(itemRow);
    Node *changed = nullptr;
    if (leaf) {
        // The outermost group that holds nothing but this item goes with it.
        Node *emptied = nullptr;
        // Climbs while the count is 1. When a group holds one subgroup with one item, the outer
        // group is removed in a single step and no empty group is left. The root always stays.
        for (Node *n = leaf; n->parent && n->count == 1; n = n->parent)
            emptied = n;
        if (emptied) {
            changed = emptied->parent;
            const int at = emptied->indexInParent;
            beginRemoveRows(indexOfNode(changed), at, at);
            // Destroys the emptied group and everything in it, leaf included; from here on only
            // its parent may be used.
            changed->groups.erase(changed->groups.begin() + at);
            changed->renumberFrom(size_t(at));
            endRemoveRows();
        } else {
            changed = leaf;
            beginRemoveRows(indexOfNode(leaf), position, position);
            leaf->rows.erase(leaf->rows.begin() + position);
            endRemoveRows();
        }
    }
    // Needed for a hidden item too, as shown rows behind it have moved in the table. It must come
    // before notifyGroupRows(), which reads sizes by row number.
    if (rowDeleted)
        shiftItemRows(itemRow + 1, -1);
    if (changed)
        notifyGroupRows(changed);
}

// Keeps the item where it is when filter, group keys and sort order still allow it, which spares
// views a removal and an insertion. Otherwise it is taken out and put in again.
void GridModel::itemChanged(int itemRow)
{
    const auto [leaf, position] = locate(itemRow);
    const ItemRecord &record = m_source.table().row(itemRow);
    // The item was hidden until now; insertItem() tests whether the changed record passes the
    // filter.
    if (!leaf) {
        insertItem(itemRow);
        return;
    }
    bool inPlace = passesFilter(record);
    for (Node *n = leaf; inPlace && n->parent; n = n->parent)
        inPlace = compareKeys(n->level, n->key, groupKey(n->level, record)) == 0;
    const auto &rows = leaf->rows;
    // The other rows are still in order, so comparing with the two neighbours is enough to know
    // whether the place still fits.
    if (inPlace && position > 0)
        inPlace = compareRows(rows[size_t(position) - 1], itemRow) < 0;
    if (inPlace && size_t(position) + 1 < rows.size())
        inPlace = compareRows(itemRow, rows[size_t(position) + 1]) < 0;
    if (!inPlace) {
        // The two signals enclose the move, so a receiver can note something about the item before
        // its indexes go. After itemMoved the item may be absent, if it no longer passes the
        // filter.
        emit itemMoving(itemRow);
        removeItem(itemRow, false);
        insertItem(itemRow);
        emit itemMoved(itemRow);
        return;
    }
    const QModelIndex parent = indexOfNode(leaf);
    emit dataChanged(index(position, 0, parent), index(position, columnCount() - 1, parent));
    // The item size may have changed although the place has not, so the sums are renewed here as
    // well.
    notifyGroupRows(leaf);
}

QModelIndex GridModel::indexOfNode(const Node *node) const
{
    return node->parent ? createIndex(node->indexInParent, 0, node->parent) : QModelIndex();
}

// Only for the valid index of a group row; callers check with isGroupRow() first.
GridModel::Node *GridModel::nodeOf(const QModelIndex &groupIndex) const
{
    auto *parent = static_cast<Node *>(groupIndex.internalPointer());
    return parent->groups[size_t(groupIndex.row())].get();
}

int GridModel::itemRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    const auto *parent = static_cast<const Node *>(index.internalPointer());
    return parent->holdsGroups() ? -1 : parent->rows[size_t(index.row())];
}

bool GridModel::isGroupRow(const QModelIndex &index) const
{
    return index.isValid() && static_cast<const Node *>(index.internalPointer())->holdsGroups();
}

// The pointer is to the parent, hence the 1 added: a top-level row lies under the root of level -1
// and gets 0. An item below two group levels gets 2.
int GridModel::level(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<const Node *>(index.internalPointer())->level + 1 : -1;
}

QModelIndex GridModel::indexOfItemRow(int itemRow, int column) const
{
    const auto [leaf, position] = locate(itemRow);
    return leaf ? createIndex(position, column, leaf) : QModelIndex();
}

int GridModel::visibleItemCount() const
{
    return m_root->count;
}

double GridModel::visibleSizeSum() const
{
    return m_root->sizeSum;
}

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= columnCount() || row < 0)
        return {};
    Node *node = m_root.get();
    if (parent.isValid()) {
        if (!isGroupRow(parent))
            return {};
        node = nodeOf(parent);
    }
    return row < node->childCount() ? createIndex(row, column, node) : QModelIndex();
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOfNode(static_cast<const Node *>(child.internalPointer()));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_root->childCount();
    // Only column 0 has children, as is usual for Qt tree models.
    if (parent.column() != 0 || !isGroupRow(parent))
        return 0;
    return nodeOf(parent)->childCount();
}

int GridModel::columnCount(const QModelIndex &) const
{
    return m_source.columnCount();
}

QString GridModel::groupValueText(const Node &node) const
{
    const int column = m_grouping[size_t(node.level)].column;
    if (column == int(ItemField::LastUsed)) {
        const int rank = node.key.toInt();
        return rank < 0 ? QString() : TranslateText(DateRangeText(RelativeDateGroups::rangeOfRank(rank)));
    }
    if (isYesNoColumn(column)) {
        // WithReminder holds a number, of which 4 alone reads as Yes; the other two columns are
        // read as bool.
        const bool yes = column == int(ItemField::WithReminder) ? node.key.toInt() == 4 : node.key.toBool();
        return TranslateText(yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    // The first item speaks for the group, since all its items have equal keys. Texts that differ
    // only in case therefore appear in the first item's spelling.
    return WithBidiControlsShown(m_source.displayText(m_source.table().row(node.firstItemRow()), column));
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Item rows hand every role on to the source; group rows have text of their own, in column 0
    // only.
    if (!isGroupRow(index))
        return m_source.data(m_source.index(itemRow(index), index.column()), role);
    if (index.column() != 0)
        return {};
    const Node &node = *nodeOf(index);
    const auto text = [&] {
        const GridColumnSpec *spec = FindColumn(TableViewColumns(), m_grouping[size_t(node.level)].column);
        return TranslateText(spec ? spec->caption : QString()) + QStringLiteral(": ") + groupValueText(node);
    };
    const auto summary = [&] { return FormatNumber(TranslateText(m_groupSummaryFormat), node.count); };
    switch (role) {
    case Qt::DisplayRole: return text() + QStringLiteral(" (") + summary() + u')';
    case GroupTextRole: return text();
    case GroupSummaryRole: return summary();
    default: return {};
    }
}

// Group rows and invalid indexes give row -1 and are refused. When the source reports the new
// value, itemChanged() may move the item, so the index passed in may not fit afterwards.
bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = itemRow(index);
    return row >= 0 && m_source.setData(m_source.index(row, index.column()), value, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return m_source.flags(m_source.index(itemRow(index), index.column()));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const GridColumnSpec *spec = FindColumn(TableViewColumns(), section);
        // A spec with NoCaptionShown gives an empty header, though data() still uses its caption
        // in group rows. Sections without a spec are left to the source.
        if (spec)
            return spec->has(NoCaptionShown) ? QString() : TranslateText(spec->caption);
    }
    return m_source.headerData(section, orientation, role);
}
