#pragma once

#include "views/model/GridFilter.h"

#include <QFrame>

#include <vector>

class GridModel;
class QListWidget;
class QListWidgetItem;

// The drop-down list of a column header's filter button: "(All)", "(Custom...)", "(Blanks)",
// "(NonBlanks)", for a date column the date ranges that do not point into the future and the
// months and years that hold items, then the column's values. Picking one sets the column's
// filter; "(Custom...)" asks for it in the "Custom Filter" dialog first.
class FilterDropDown : public QFrame
{
    Q_OBJECT
public:
    FilterDropDown(const GridModel &model, int column, QWidget *parent);

    // Shows the list below a point on the screen; it deletes itself when it closes.
    void popUp(const QPoint &globalTopLeft, int minimumWidth);
    QListWidget *list() const { return m_list; }

signals:
    // An empty filter stands for "(All)".
    void filterChosen(const FilterGroup &filter);

private:
    enum class Kind { Filter, Custom };
    struct Entry
    {
        QString text;
        Kind kind;
        FilterGroup filter;
    };

    void addEntries();
    void addDateEntries();
    void choose(QListWidgetItem *item);

    const GridModel &m_model;
    const int m_column;
    std::vector<Entry> m_entries;
    QListWidget *m_list;
};
