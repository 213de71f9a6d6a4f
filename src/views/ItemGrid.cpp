/*
 * Stacks a table level and a card view, each on a model of its own, and answers questions for
 * whichever is current. The active level is read from the stack's current widget, and the active
 * view and model follow from it, so there is no second record of it to keep in step. Callers name
 * items by their item-table row, which the models translate to and from their own indexes. Key and
 * mouse signals of both views are passed on, while focus changes are reported for the active view
 * alone and held back while the focused item moves.
 */
#include "ItemGrid.h"

#include "CardView.h"
#include "GridFooter.h"
#include "GroupByPanel.h"
#include "TableView.h"

#include "views/model/GridColumns.h"
#include "views/model/GridModel.h"
#include "views/model/GroupNameList.h"
#include "views/model/ItemTableModel.h"

#include <QAbstractItemDelegate>
#include <QVBoxLayout>

#include <utility>

ItemGrid::ItemGrid(ItemTableModel &items, QWidget *parent)
    : QStackedWidget(parent),
      m_groupNames(new GroupNameList(this)),
      m_models(new GridModels(items, this))
{
    setObjectName(QStringLiteral("cxGrid1"));

    m_tableLevel = new QWidget(this);
    m_tableLevel->setObjectName(QStringLiteral("cxGrid1Level1"));
    // The table view has to exist before the panel and the footer, which are both built on a
    // reference to it.
    m_tableView = new TableView(m_models->tableModel(), *m_groupNames, m_tableLevel);
    m_groupByPanel = new GroupByPanel(*m_tableView, m_tableLevel);
    m_footer = new GridFooter(*m_tableView, m_tableLevel);
    auto *column = new QVBoxLayout(m_tableLevel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_groupByPanel);
    column->addWidget(m_tableView, 1);
    column->addWidget(m_footer);
    addWidget(m_tableLevel);

    m_cardView = new CardView(m_models->cardModel(), *m_groupNames, this);
    addWidget(m_cardView);
    // A stacked widget makes the first page added the current one, so the card view must be chosen
    // explicitly to be the starting level.
    setCurrentWidget(m_cardView);

    connectView(m_tableView);
    connectView(m_cardView);
    connect(m_tableView, &TableView::mousePressed, this,
            [this](Qt::MouseButton button, const QPoint &global) { emit mousePressed(button, global); });
    connect(m_cardView, &CardView::mousePressed, this,
            [this](Qt::MouseButton button, const QPoint &global) { emit mousePressed(button, global); });
    connect(m_tableView, &TableView::filterOrGroupingChanged, this, &ItemGrid::filterOrGroupingChanged);
}

ItemGrid::~ItemGrid() = default;

// Needs a view that already has its model, since it connects to the model and the selection model
// found at this moment. The static cast relies on that model being a GridModel.
void ItemGrid::connectView(QAbstractItemView *view)
{
    auto *model = static_cast<GridModel *>(view->model());
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, view, model](const QModelIndex &current) {
                // While the focused item moves, the current index may pass over other rows. Those
                // steps are not reported; the itemMoved handler settles the outcome.
                if (view == activeView() && !m_movingFocusedItem)
                    emit focusedItemChanged(model->itemRow(current));
            });
    // A focused item that moves (it was used, so it sorts elsewhere) stays focused and in sight.
    connect(model, &GridModel::itemMoving, this, [this, view, model](int itemRow) {
        m_movingFocusedItem = view == activeView() && model->itemRow(view->currentIndex()) == itemRow;
    });
    connect(model, &GridModel::itemMoved, this, [this, view, model](int itemRow) {
        // The exchange clears the flag on each way out, and does so before focusItemRow, so that a
        // change of current index made there is reported by the handler above.
        if (!std::exchange(m_movingFocusedItem, false) || view != activeView())
            return;
        // The item is no longer shown in this view. Whatever became current during the move went
        // unreported, so it is announced now.
        if (!focusItemRow(itemRow))
            emit focusedItemChanged(model->itemRow(view->currentIndex()));
    });
    if (auto *table = qobject_cast<TableView *>(view)) {
        connect(table, &TableView::deleteKeyPressed, this, &ItemGrid::deleteKeyPressed);
        connect(table, &TableView::previewKeyReleased, this, &ItemGrid::previewKeyReleased);
        connect(table, &TableView::recordDoubleClicked, this, &ItemGrid::recordDoubleClicked);
        connect(table, &TableView::copyKeyPressed, this, &ItemGrid::copyKeyPressed);
    } else if (auto *cards = qobject_cast<CardView *>(view)) {
        connect(cards, &CardView::deleteKeyPressed, this, &ItemGrid::deleteKeyPressed);
        connect(cards, &CardView::previewKeyReleased, this, &ItemGrid::previewKeyReleased);
        connect(cards, &CardView::recordDoubleClicked, this, &ItemGrid::recordDoubleClicked);
        connect(cards, &CardView::copyKeyPressed, this, &ItemGrid::copyKeyPressed);
    }
}

ItemGrid::Level ItemGrid::activeLevel() const
{
    return currentWidget() == m_tableLevel ? Level::Table : Level::Card;
}

void ItemGrid::activateLevel(Level level)
{
    setCurrentWidget(level == Level::Table ? m_tableLevel : static_cast<QWidget *>(m_cardView));
}

QAbstractItemView *ItemGrid::activeView() const
{
    return activeLevel() == Level::Table ? static_cast<QAbstractItemView *>(m_tableView) : m_cardView;
}

GridModel &ItemGrid::activeModel() const
{
    return activeLevel() == Level::Table ? m_models->tableModel() : m_models->cardModel();
}

// The table's answer follows its current layout, so hiding or moving a column changes it. The card
// view's answer depends on the column specs alone.
std::vector<const GridColumnSpec *> ItemGrid::shownColumns() const
{
    std::vector<const GridColumnSpec *> columns;
    if (activeLevel() == Level::Table) {
        for (const ColumnLayout &column : m_tableView->currentLayout().columns)
            if (column.visible)
                columns.push_back(FindColumn(TableViewColumns(), column.name));
    } else {
        for (const GridColumnSpec &row : CardViewRows())
            if (!row.has(HiddenByDefault))
                columns.push_back(&row);
    }
    return columns;
}

bool ItemGrid::hasRows() const
{
    return activeModel().rowCount() > 0;
}

int ItemGrid::focusedRowIndex() const
{
    const QModelIndex current = activeView()->currentIndex();
    if (!current.isValid())
        return -1;
    if (activeLevel() == Level::Card)
        return current.row();
    // Counts the steps up to the top through the rows that are on show, group rows included and
    // the contents of folded groups left out. The second record under a topmost open group is two
    // steps down and gives 2. The walk takes longer the further down the focus is.
    int position = 0;
    for (QModelIndex above = m_tableView->indexAbove(current); above.isValid(); above = m_tableView->indexAbove(above))
        ++position;
    return position;
}

int ItemGrid::focusedItemRow() const
{
    return activeModel().itemRow(activeView()->currentIndex());
}

bool ItemGrid::isGroupRowFocused() const
{
    return activeModel().isGroupRow(activeView()->currentIndex());
}

bool ItemGrid::hasSelection() const
{
    return activeView()->selectionModel()->hasSelection();
}

// In a grouped table the first row at the outermost level is a group row, so this can focus a
// group and not a record.
void ItemGrid::focusFirstRow()
{
    QAbstractItemView *view = activeView();
    const QModelIndex first = activeModel().index(0, 0);
    view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(first);
}

// When the item has no index in the active model, the focus and selection stay as they were.
bool ItemGrid::focusItemRow(int itemRow)
{
    const QModelIndex index = activeModel().indexOfItemRow(itemRow);
    if (!index.isValid())
        return false;
    if (activeLevel() == Level::Table) {
        // Each enclosing group is opened, from the innermost outwards, before the scroll below,
        // because a row inside a folded group has no place to scroll to.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            m_tableView->expand(parent);
    }
    QAbstractItemView *view = activeView();
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
    return true;
}

GridHit ItemGrid::hitTest(const QPoint &globalPosition) const
{
    QAbstractItemView *view = activeView();
    // indexAt expects viewport coordinates, which differ from the view's own by its frame and
    // headers.
    const QPoint position = view->viewport()->mapFromGlobal(globalPosition);
    const QModelIndex index = view->indexAt(position);
    GridHit hit;
    if (!index.isValid())
        return hit;
    hit.onGroupRow = activeModel().isGroupRow(index);
    hit.onRecord = !hit.onGroupRow;
    if (hit.onRecord) {
        // An index in the card view stands for a whole card, so the field under the pointer has to
        // be asked for separately. Where the pointer is on no field, the card's own index serves
        // as the cell.
        const int column = activeLevel() == Level::Card ? m_cardView->columnAt(position) : index.column();
        hit.cell = column >= 0 ? index.siblingAtColumn(column) : index;
    }
    return hit;
}

void ItemGrid::applySearch(const QString &text)
{
    m_models->applySearch(text);
}

void ItemGrid::clearSearch()
{
    m_models->clearSearch();
}

// Looks for an editor in each column of the current row and stops at the first one found. With no
// valid current index the loop does not run and the answer is false.
bool ItemGrid::finishEditing()
{
    QAbstractItemView *view = activeView();
    const QModelIndex current = view->currentIndex();
    QWidget *editor = nullptr;
    for (int column = 0; column < activeModel().columnCount() && !editor && current.isValid(); ++column)
        editor = view->indexWidget(current.siblingAtColumn(column));
    if (!editor)
        return false;
    // commitData and closeEditor are protected slots of the view, hence the calls by name. The
    // value must be committed first, since closing lets go of the editor that holds it.
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return true;
}

void ItemGrid::setToday(QDate today)
{
    m_models->setToday(today);
}

void ItemGrid::collapseAllGroups()
{
    // Without groups there is nothing to fold, and folding lays out every row.
    if (!m_models->tableModel().grouping().empty())
        m_tableView->collapseAll();
}
