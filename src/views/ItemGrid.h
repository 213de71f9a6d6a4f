#pragma once

#include "views/model/GridLayout.h"
#include "views/model/GridModels.h"

#include <QModelIndex>
#include <QStackedWidget>

class CardView;
class GridFooter;
class GroupByPanel;
class GroupNameList;
struct GridColumnSpec;
class ItemTableModel;
class QAbstractItemView;
class TableView;

// What a mouse press hit in the active view.
struct GridHit
{
    bool onRecord = false;
    bool onGroupRow = false;
    QModelIndex cell; // the cell of a record hit
};

// The grid `cxGrid1` with its two levels, only one active at a time: the table view (level 1,
// with the group-by panel above it and the footer below) and the card view (level 2, newest
// first). Both show the item table through models of their own.
class ItemGrid : public QStackedWidget
{
    Q_OBJECT
public:
    enum class Level { Table = 1, Card = 2 };

    explicit ItemGrid(ItemTableModel &items, QWidget *parent = nullptr);
    ~ItemGrid() override;

    TableView *tableView() const { return m_tableView; }
    CardView *cardView() const { return m_cardView; }
    // The item table the two views show.
    ItemTableModel &items() const { return m_models->items(); }
    GridModel &tableModel() const { return m_models->tableModel(); }
    GridModel &cardModel() const { return m_models->cardModel(); }
    GroupNameList &groupNames() const { return *m_groupNames; }

    Level activeLevel() const;
    void activateLevel(Level level);
    QAbstractItemView *activeView() const;
    GridModel &activeModel() const;
    // The columns the active view shows, in its order; the table's grouped columns too, which
    // hold the values of its group rows.
    std::vector<const GridColumnSpec *> shownColumns() const;

    // Rows (table) or cards the active view shows at its outermost level.
    bool hasRows() const;
    // The position of the focused row among the shown rows, or -1.
    int focusedRowIndex() const;
    bool isGroupRowFocused() const;
    // The item-table row of the record the active view focuses; -1 for a group row or none (a
    // search or filter that leaves no row).
    int focusedItemRow() const;
    bool hasSelection() const;
    // Focuses and selects the first row or card alone.
    void focusFirstRow();
    // Focuses and selects the row of an item (opening the groups around it); false when the
    // active view does not show it.
    bool focusItemRow(int itemRow);
    GridHit hitTest(const QPoint &globalPosition) const;

    // The search: rows whose Caption, ApplicationName, CopiedFrom or Notes is like
    // "%" + text + "%", in both views.
    void applySearch(const QString &text);
    void clearSearch();

    // Posts the value of an open in-place editor of the active view; true when one was open.
    bool finishEditing();

    void setToday(QDate today);
    void collapseAllGroups();

signals:
    void deleteKeyPressed();
    void previewKeyReleased();
    // A double click or Enter on a record.
    void recordDoubleClicked();
    void copyKeyPressed();
    void mousePressed(Qt::MouseButton button, const QPoint &globalPosition);
    void filterOrGroupingChanged();
    // The active view focused another record; -1 for a group row or none.
    void focusedItemChanged(int itemRow);

private:
    void connectView(QAbstractItemView *view);

    GroupNameList *m_groupNames;
    GridModels *m_models;
    QWidget *m_tableLevel;
    GroupByPanel *m_groupByPanel;
    TableView *m_tableView;
    GridFooter *m_footer;
    CardView *m_cardView;
    bool m_movingFocusedItem = false;
};
