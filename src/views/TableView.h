#pragma once

#include "views/model/GridLayout.h"

#include <QTreeView>

#include <map>
#include <set>

struct GridColumnSpec;
class GridHeaderView;
class GridModel;
class GroupNameList;

// The table view `cxGrid1DBTableView1`: one 28-pixel row per item, the designed columns, group
// rows for the grouping columns, sorting by a header click, column filters from the headers'
// drop-downs, in-place editing of Group and Notes, and a column chooser on the headers' context
// menu. A grouped column leaves the header while it is grouped.
class TableView : public QTreeView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 28;
    static constexpr int kGroupIndent = 16;

    TableView(GridModel &model, GroupNameList &groups, QWidget *parent = nullptr);

    GridModel &gridModel() const { return m_model; }
    GridHeaderView *gridHeader() const { return m_header; }

    // Shown: not hidden by the user and not grouped.
    bool isColumnShown(int column) const;
    void setColumnVisible(int column, bool visible);
    // Makes a shown column at least this wide.
    void widenColumn(int column, int width);

    void groupBy(int column, int position);
    void ungroup(int column);
    void toggleGroupOrder(int column);
    // Replaces what the filter holds for a column; an empty filter removes it.
    void setColumnFilter(int column, const FilterGroup &filter);
    // Every column filter off, the custom ones included.
    void clearFilter();

    GridLayout currentLayout() const;
    void applyLayout(const GridLayout &layout);
    const std::vector<FooterSummary> &footerSummaries() const { return m_footerSummaries; }

signals:
    void deleteKeyPressed();
    // Up or Down was released: the preview shows the focused row again.
    void previewKeyReleased();
    // A double click or Enter on a record.
    void recordDoubleClicked();
    void copyKeyPressed();
    void mousePressed(Qt::MouseButton button, const QPoint &globalPosition, bool onGroupRow);
    void filterOrGroupingChanged();
    void layoutApplied();

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitColumnsToContent();
    QModelIndexList rowsInSight() const;
    int leastWidth(const GridColumnSpec &spec) const;
    void setUpColumns();
    void updateColumnVisibility(int column);
    void updateHeaderMarks();
    void sortOnHeaderClick(int column);
    void showColumnChooser(const QPoint &position);
    void showFilterPopup(int column);
    void changeGrouping(const std::vector<ColumnSort> &grouping);
    QRect expanderRect(const QModelIndex &groupRow) const;

    GridModel &m_model;
    GridHeaderView *m_header;
    std::set<int> m_hiddenByUser;
    std::map<int, int> m_hiddenWidths; // the width a hidden column comes back with
    std::vector<FooterSummary> m_footerSummaries;
};
