#pragma once

#include "GridModel.h"

#include <QObject>

// The models of the grid's two views over one item table: the table view's, with the designed
// group summary, and the card view's, newest first. The search applies to both.
class GridModels : public QObject
{
    Q_OBJECT
public:
    explicit GridModels(ItemTableModel &items, QObject *parent = nullptr);

    ItemTableModel &items() const { return m_items; }
    GridModel &tableModel() const { return *m_tableModel; }
    GridModel &cardModel() const { return *m_cardModel; }

    // The search: rows whose Caption, ApplicationName, CopiedFrom or Notes is like
    // "%" + text + "%", in both views.
    void applySearch(const QString &text);
    void clearSearch();

    void setToday(QDate today);

private:
    ItemTableModel &m_items;
    GridModel *m_tableModel;
    GridModel *m_cardModel;
};
