/*
 * Shows the model's items as a table and turns header clicks, menu choices and layouts into
 * changes of the model's sorting, grouping and filter. The model holds that state; its rebuilt
 * signal then brings the header marks and column widths into line. A column can be hidden for two
 * reasons, the user's choice in m_hiddenByUser or grouping in the model, and
 * updateColumnVisibility() combines them, with m_hiddenWidths keeping the width to restore.
 * Layouts are saved and restored from the same state.
 */
#include "TableView.h"

#include "FilterDropDown.h"
#include "FocusFrame.h"
#include "GridHeaderView.h"
#include "ItemKeys.h"
#include "TableCellDelegate.h"

#include "core/Texts.h"
#include "views/model/GridColumns.h"
#include "views/model/GridModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace {

// The selected and the inactive-selected rows look the same: highlight with white text.
QPalette selectionPalette(QPalette palette)
{
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

// Works on its own copy, so the caller's list stays as it was; a column that is not in the list
// changes nothing.
std::vector<ColumnSort> without(std::vector<ColumnSort> sorts, int column)
{
    std::erase_if(sorts, [column](const ColumnSort &s) { return s.column == column; });
    return sorts;
}

} // namespace

TableView::TableView(GridModel &model, GroupNameList &groups, QWidget *parent)
    : QTreeView(parent),
      m_model(model),
      m_header(new GridHeaderView(this))
{
    setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    setHeader(m_header);
    // Sorting is the model's own, but setHeader() leaves the sections unclickable without it.
    m_header->setSectionsClickable(true);
    // The model has to be set before setUpColumns(), because the header has no sections to move,
    // size or hide without it.
    setModel(&model);
    setItemDelegate(new TableCellDelegate(groups, this));
    // The tree may take one row's height for all rows, which holds only while the delegate returns
    // the same height for every row, group rows included.
    setUniformRowHeights(true);
    // Group rows get their expander from drawRow() and their click from mousePressEvent(), so the
    // tree's own branch area is switched off.
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setIconSize(QSize(24, 24));
    setPalette(selectionPalette(palette()));
    // Without this policy the header would not send the signal that opens the column chooser.
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    m_footerSummaries = DesignedTableLayout().footerSummaries;
    setUpColumns();

    connect(m_header, &QHeaderView::sectionClicked, this, &TableView::sortOnHeaderClick);
    connect(m_header, &GridHeaderView::filterButtonClicked, this, &TableView::showFilterPopup);
    connect(m_header, &GridHeaderView::columnDroppedForUngrouping, this, &TableView::ungroup);
    connect(m_header, &QWidget::customContextMenuRequested, this, &TableView::showColumnChooser);
    // Hiding a section reports size 0, which has to pass. Any other size below the least is pushed
    // back: with a least width of 60, a drag to 45 ends at 60. The inner resize calls this handler
    // again, but 60 is no longer below the least, so it stops there.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        const GridColumnSpec *spec = FindColumn(TableViewColumns(), column);
        if (spec && size > 0 && size < leastWidth(*spec))
            m_header->resizeSection(column, leastWidth(*spec));
    });
    // Connected before the fitting, as slots run in the order of connection: a column that comes
    // back after ungrouping must be visible before it can be measured.
    connect(&m_model, &GridModel::rebuilt, this, &TableView::updateHeaderMarks);
    // Numbers and dates are never cut: their columns widen to what the rows in sight show.
    connect(&m_model, &GridModel::rebuilt, this, &TableView::fitColumnsToContent);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &TableView::fitColumnsToContent);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &TableView::fitColumnsToContent);
    // Scrolling brings unmeasured rows into sight, which may need wider columns.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TableView::fitColumnsToContent);
}

// Only the rows in sight are measured: Qt's own measure of a column takes up to a thousand rows
// when the view is hidden or shows the last row, which a capture into a large history pays twice.
// Every column is at least as wide as its caption needs, in the font the header has by now.
void TableView::fitColumnsToContent()
{
    const QModelIndexList rows = rowsInSight();
    for (const GridColumnSpec &spec : TableViewColumns()) {
        const int column = spec.modelColumn;
        if (isColumnHidden(column))
            continue;
        // The rows can only raise this start value: a least width of 60 with cells needing 72 and
        // 65 gives 72.
        int width = leastWidth(spec);
        if (spec.has(FitsContent)) {
            for (const QModelIndex &row : rows)
                width = std::max(width, sizeHintForIndex(row.siblingAtColumn(column)).width());
        }
        // Columns only grow here, so a width the user has enlarged is not taken back.
        widenColumn(column, width);
    }
}

// The designed least width, or what the caption needs when that is more: a caption is never cut.
int TableView::leastWidth(const GridColumnSpec &spec) const
{
    return std::max(spec.minWidth, m_header->leastSectionWidth(spec.modelColumn));
}

QModelIndexList TableView::rowsInSight() const
{
    QModelIndexList rows;
    // With no rows, a hidden view gets just the least widths; showEvent() repeats the fitting once
    // there are rows in sight.
    if (!isVisible())
        return rows;
    const int bottom = viewport()->height();
    // A row cut by the lower edge still counts: with rows of 28 pixels in a viewport of 100, the
    // tops 0, 28, 56 and 84 give four rows. In an empty view the first index is invalid and the
    // loop does not start.
    for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid() && visualRect(row).top() < bottom;
         row = indexBelow(row))
        rows << row;
    return rows;
}

void TableView::widenColumn(int column, int width)
{
    if (width > m_header->sectionSize(column) && !isColumnHidden(column))
        m_header->resizeSection(column, width);
}

void TableView::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    fitColumnsToContent();
}

void TableView::setUpColumns()
{
    m_header->setMinimumSectionSize(20);
    const auto &specs = TableViewColumns();
    // Model columns without a specification have no place in the table and are hidden.
    for (int column = 0; column < m_model.columnCount(); ++column)
        setColumnHidden(column, !FindColumn(specs, column));
    for (size_t position = 0; position < specs.size(); ++position) {
        const GridColumnSpec &spec = specs[position];
        // moveSection() takes visual positions while the specifications hold model columns, hence
        // the lookup. Filling the places from left to right leaves the columns already placed
        // where they are.
        m_header->moveSection(m_header->visualIndex(spec.modelColumn), int(position));
        m_header->setSectionResizeMode(spec.modelColumn,
                                       spec.has(FixedWidth) ? QHeaderView::Fixed : QHeaderView::Interactive);
        m_header->setFilterable(spec.modelColumn, !spec.has(NoFiltering));
        m_header->setGroupable(spec.modelColumn, !spec.has(NotGroupable));
        m_header->resizeSection(spec.modelColumn, std::max(spec.width, leastWidth(spec)));
        if (spec.has(HiddenByDefault)) {
            // Recorded as if the user had hidden it, so the chooser lists the column unchecked and
            // can bring it back.
            m_hiddenByUser.insert(spec.modelColumn);
            m_hiddenWidths[spec.modelColumn] = std::max(spec.width, leastWidth(spec));
            setColumnHidden(spec.modelColumn, true);
        }
    }
}

bool TableView::isColumnShown(int column) const
{
    return FindColumn(TableViewColumns(), column) && !m_hiddenByUser.contains(column) && !m_model.isGroupedBy(column);
}

void TableView::updateColumnVisibility(int column)
{
    const bool shown = isColumnShown(column);
    // Leaving early also protects m_hiddenWidths: a section that is already hidden reports size 0,
    // which would replace the remembered width.
    if (shown == !isColumnHidden(column))
        return;
    // Read before the hiding, for the same reason.
    if (!shown)
        m_hiddenWidths[column] = m_header->sectionSize(column);
    setColumnHidden(column, !shown);
    if (shown && m_hiddenWidths.contains(column))
        m_header->resizeSection(column, m_hiddenWidths[column]);
}

void TableView::setColumnVisible(int column, bool visible)
{
    // This records the wish only; a grouped column stays out of the header until it is ungrouped.
    // The casts give both branches the same type, since erase() and insert() return different
    // ones.
    visible ? void(m_hiddenByUser.erase(column)) : void(m_hiddenByUser.insert(column));
    updateColumnVisibility(column);
}

void TableView::updateHeaderMarks()
{
    const FilterGroup &filter = m_model.filter();
    for (const GridColumnSpec &spec : TableViewColumns()) {
        // A filter that is kept but switched off leaves no mark on the header.
        const bool filtered = m_model.isFilterActive() && !ColumnFilterOf(filter, spec.modelColumn).isEmpty();
        m_header->setFiltered(spec.modelColumn, filtered);
        updateColumnVisibility(spec.modelColumn);
    }
    const auto &sorting = m_model.sorting();
    // The header has one arrow, so it goes to the first sort column: sorting by 2 and then 5 marks
    // 2.
    m_header->setSortIndicatorShown(!sorting.empty());
    if (!sorting.empty())
        m_header->setSortIndicator(sorting.front().column, sorting.front().order);
}

// A plain click sorts by this column alone, Shift keeps the other sort columns, and Ctrl takes the
// column out. With ascending sorting by 2 and 5, a click on 5 leaves 5 descending, Shift gives 2
// ascending and 5 descending, and Ctrl leaves 2.
void TableView::sortOnHeaderClick(int column)
{
    // Grouping columns are kept out of the sorting list, as in changeGrouping(); their order is
    // turned by toggleGroupOrder().
    if (m_model.isGroupedBy(column))
        return;
    // The item's row is remembered instead of its index, because the index is looked up anew after
    // the sorting.
    const int focused = m_model.itemRow(currentIndex());
    std::vector<ColumnSort> sorting = m_model.sorting();
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    const auto it =
        std::find_if(sorting.begin(), sorting.end(), [column](const ColumnSort &s) { return s.column == column; });
    if (modifiers & Qt::ControlModifier) {
        sorting = without(sorting, column);
    } else if (it != sorting.end()) {
        it->order = it->order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        // The braces copy the entry before the assignment replaces the list that the iterator
        // points into.
        if (!(modifiers & Qt::ShiftModifier))
            sorting = {*it};
    } else if (modifiers & Qt::ShiftModifier) {
        sorting.push_back({column, Qt::AscendingOrder});
    } else {
        sorting = {{column, Qt::AscendingOrder}};
    }
    m_model.setSorting(sorting);
    // The focused item stays focused.
    const QModelIndex index = focused >= 0 ? m_model.indexOfItemRow(focused) : QModelIndex();
    if (index.isValid()) {
        // The item may now lie in a collapsed group, so its parents are opened before it becomes
        // current.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            expand(parent);
        setCurrentIndex(index);
    }
    // The header flips its arrow by itself on a click, even on a click that sorts nothing.
    updateHeaderMarks();
}

void TableView::changeGrouping(const std::vector<ColumnSort> &grouping)
{
    // A column either groups or sorts: sorting by 2 and 5 with a new grouping by 5 leaves sorting
    // by 2.
    std::vector<ColumnSort> sorting = m_model.sorting();
    for (const ColumnSort &group : grouping)
        sorting = without(sorting, group.column);
    // Sorting and grouping go to the model in one call, so it does not hold the new grouping
    // beside the old sorting; the filter is passed back unchanged.
    m_model.setViewState(m_model.filter(), m_model.isFilterActive(), sorting, grouping);
    emit filterOrGroupingChanged();
}

void TableView::groupBy(int column, int position)
{
    const GridColumnSpec *spec = FindColumn(TableViewColumns(), column);
    if (!spec || spec->has(NotGroupable))
        return;
    std::vector<ColumnSort> grouping = m_model.grouping();
    ColumnSort entry{column, Qt::AscendingOrder};
    const auto it =
        std::find_if(grouping.begin(), grouping.end(), [column](const ColumnSort &g) { return g.column == column; });
    if (it != grouping.end()) {
        // A column that only changes its place among the groups keeps its order.
        entry = *it;
        const int from = int(it - grouping.begin());
        grouping.erase(it);
        // The position counts places before the removal, so it drops by one when the column came
        // from further left. With grouping 2, 5, 7, moving 2 to position 2 gives position 1 and
        // the result 5, 2, 7.
        if (from < position)
            --position;
    } else {
        // A newly grouped column takes over the order it was sorted in, or ascending if it was not
        // sorted.
        for (const ColumnSort &sort : m_model.sorting()) {
            if (sort.column == column)
                entry.order = sort.order;
        }
    }
    // A negative position means the front, and one past the end means last.
    position = std::clamp(position, 0, int(grouping.size()));
    grouping.insert(grouping.begin() + position, entry);
    changeGrouping(grouping);
}

void TableView::ungroup(int column)
{
    if (m_model.isGroupedBy(column))
        changeGrouping(without(m_model.grouping(), column));
}

void TableView::toggleGroupOrder(int column)
{
    // For a column that is not grouped, the list goes back unchanged, but the signal is still
    // sent.
    std::vector<ColumnSort> grouping = m_model.grouping();
    for (ColumnSort &group : grouping) {
        if (group.column == column)
            group.order = group.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    changeGrouping(grouping);
}

void TableView::setColumnFilter(int column, const FilterGroup &filter)
{
    // Starts empty when the filter is off; otherwise setting one column would switch the old,
    // inactive conditions on again.
    FilterGroup root = m_model.isFilterActive() ? m_model.filter() : FilterGroup();
    if (filter.isEmpty())
        RemoveColumnFilter(root, column);
    else
        SetColumnFilter(root, column, filter);
    // Removing the last condition switches the filter off as well.
    m_model.setFilter(root, !root.isEmpty());
    emit filterOrGroupingChanged();
}

void TableView::clearFilter()
{
    m_model.setFilter({}, false);
    emit filterOrGroupingChanged();
}

void TableView::showFilterPopup(int column)
{
    auto *dropDown = new FilterDropDown(m_model, column, this);
    connect(dropDown, &FilterDropDown::filterChosen, this,
            [this, column](const FilterGroup &filter) { setColumnFilter(column, filter); });
    const QRect button = m_header->filterButtonRect(column);
    const int left = m_header->sectionViewportPosition(column);
    // bottom() is the last pixel row of the button, so one more is needed: a button at top 4 and
    // 16 high ends at 19, and the list opens at 20. It is given the width of the column.
    dropDown->popUp(m_header->mapToGlobal(QPoint(left, button.bottom() + 1)), m_header->sectionSize(column));
}

void TableView::showColumnChooser(const QPoint &position)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ColumnChooser"));
    for (const GridColumnSpec &spec : TableViewColumns()) {
        // A grouped column is not offered, since checking it could not show it.
        if (spec.has(NotInChooser) || m_model.isGroupedBy(spec.modelColumn))
            continue;
        // A column without a caption is listed by its name after the view's prefix, so a name
        // ending in "Image" right after the prefix is listed as "Image".
        const QString caption =
            spec.caption.isEmpty() ? spec.name.mid(QStringLiteral("cxGrid1DBTableView1").size()) : spec.caption;
        QAction *action = menu.addAction(TranslateText(caption));
        action->setCheckable(true);
        // Set before toggled is connected, so filling the menu changes no column.
        action->setChecked(!m_hiddenByUser.contains(spec.modelColumn));
        const int column = spec.modelColumn;
        connect(action, &QAction::toggled, this, [this, column](bool on) { setColumnVisible(column, on); });
    }
    menu.exec(m_header->mapToGlobal(position));
}

GridLayout TableView::currentLayout() const
{
    GridLayout layout;
    // Walks the header from left to right, because applyLayout() takes the order of the entries as
    // the order of the columns.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        const GridColumnSpec *spec = FindColumn(TableViewColumns(), column);
        if (!spec)
            continue;
        const bool hidden = isColumnHidden(column);
        // A hidden section reports 0, so the remembered width is saved in its place.
        const int width =
            hidden && m_hiddenWidths.contains(column) ? m_hiddenWidths.at(column) : m_header->sectionSize(column);
        // The flag holds the user's choice, not what is on screen: a grouped column is saved as
        // visible and returns when it is ungrouped.
        layout.columns.push_back({spec->name, width, !m_hiddenByUser.contains(column)});
    }
    layout.sorting = m_model.sorting();
    layout.grouping = m_model.grouping();
    layout.filter = m_model.filter();
    layout.filterActive = m_model.isFilterActive();
    layout.footerSummaries = m_footerSummaries;
    layout.groupSummaryFormat = m_model.groupSummaryFormat();
    return layout;
}

void TableView::applyLayout(const GridLayout &layout)
{
    // Columns the layout names come first, in its order; the others keep their order after them.
    int position = 0;
    // Entries with an unknown name are skipped without using up a position.
    for (const ColumnLayout &entry : layout.columns) {
        const GridColumnSpec *spec = FindColumn(TableViewColumns(), entry.name);
        if (!spec)
            continue;
        const int column = spec->modelColumn;
        m_header->moveSection(m_header->visualIndex(column), position++);
        // A fixed column ignores the saved width: designed at 24 and saved at 80, it gets 24, or
        // more if its least width asks for it.
        const int width = std::max(spec->has(FixedWidth) ? spec->width : entry.width, leastWidth(*spec));
        entry.visible ? void(m_hiddenByUser.erase(column)) : void(m_hiddenByUser.insert(column));
        // Kept for visible columns too, so one that the layout's grouping hides has a width to
        // come back with.
        m_hiddenWidths[column] = width;
        m_header->resizeSection(column, width);
    }
    m_footerSummaries = layout.footerSummaries;
    m_model.setGroupSummaryFormat(layout.groupSummaryFormat);
    m_model.setViewState(layout.filter, layout.filterActive, layout.sorting, layout.grouping);
    // Visibility depends on both the user's set and the model's grouping, so it is settled after
    // both are in place. The fitting follows because it skips hidden columns.
    updateHeaderMarks();
    fitColumnsToContent();
    emit layoutApplied();
}

// Painting and mouse handling share this rectangle, so the box drawn is the box that reacts. A
// group at level 1 has it at 1 * 16 + 4 = 20 pixels from the left.
QRect TableView::expanderRect(const QModelIndex &groupRow) const
{
    const QRect row = visualRect(groupRow);
    const int left = m_model.level(groupRow) * kGroupIndent + 4;
    return {left, row.center().y() - 5, 11, 11};
}

void TableView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Compares rows, not cells, since the current index may be in another column.
    const bool focusedRow = hasFocus() && index == currentIndex().siblingAtColumn(index.column());
    const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
    if (!m_model.isGroupRow(index)) {
        QTreeView::drawRow(painter, option, index);
        if (focusedRow)
            DrawFocusFrame(*painter, *this, row, selectionModel()->isSelected(index));
        return;
    }
    const bool selected = selectionModel()->isSelected(index);
    painter->fillRect(row, selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    QRect box = expanderRect(index);
    box.moveTop(row.center().y() - 5);
    painter->setPen(selected ? Qt::white : palette().color(QPalette::Dark));
    painter->setBrush(Qt::NoBrush);
    // An outline one pixel wide covers one pixel more than its rectangle each way; the adjustment
    // keeps it within 11 by 11.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    const QPoint centre = box.center();
    painter->drawLine(centre.x() - 2, centre.y(), centre.x() + 2, centre.y());
    // The upright stroke turns the minus of an open group into the plus of a closed one.
    if (!isExpanded(index))
        painter->drawLine(centre.x(), centre.y() - 2, centre.x(), centre.y() + 2);

    const QRect textRect = row.adjusted(box.right() + 8, 0, -4, 0);
    painter->setPen(selected ? Qt::white : palette().color(QPalette::ButtonText));
    const QString text =
        painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (focusedRow)
        DrawFocusFrame(*painter, *this, row, selected);
}

void TableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Read before the base class handles the press, so the signal tells what was under the mouse
    // at that moment. The signal goes out last, when the selection is already updated.
    const bool onGroupRow = m_model.isGroupRow(index);
    if (onGroupRow && event->button() == Qt::LeftButton && expanderRect(index).contains(event->position().toPoint()))
        setExpanded(index, !isExpanded(index));
    QTreeView::mousePressEvent(event);
    emit mousePressed(event->button(), event->globalPosition().toPoint(), onGroupRow);
}

void TableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTreeView::mouseDoubleClickEvent(event);
    if (index.isValid() && !m_model.isGroupRow(index) && event->button() == Qt::LeftButton)
        emit recordDoubleClicked();
}

void TableView::keyPressEvent(QKeyEvent *event)
{
    // While a cell is being edited, Delete must not reach the item; the same holds for the item
    // keys below.
    if (event->key() == Qt::Key_Delete && state() != EditingState) {
        emit deleteKeyPressed();
        event->accept();
        return;
    }
    const ItemKey key = state() == EditingState ? ItemKey::None : ItemKeyOf(*event);
    // On a group row, or with no current row, the key goes on to the tree instead.
    if (key != ItemKey::None && currentIndex().isValid() && !m_model.isGroupRow(currentIndex())) {
        if (key == ItemKey::Choose)
            emit recordDoubleClicked();
        else
            emit copyKeyPressed();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TableView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeView::keyReleaseEvent(event);
    // Other keys that move the current row, such as Home or Page Down, do not send this signal.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        emit previewKeyReleased();
}
