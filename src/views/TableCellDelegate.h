#pragma once

#include "GridCellDelegate.h"

// How the table view paints and edits a cell: one line of text, picture-only columns centred,
// rows 28 pixels high, and a hint with the whole text when the cell cuts it.
class TableCellDelegate : public GridCellDelegate
{
    Q_OBJECT
public:
    TableCellDelegate(GroupNameList &groups, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    int editedColumn(const QModelIndex &index) const override;
};
