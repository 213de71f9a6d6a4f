#pragma once

#include "GridCellDelegate.h"

class CardView;

// Paints a card and places the in-place editor of its Group and Notes rows. The captions of a
// selected card sit on alternating colours by the record's position, in bold black with ":".
class CardDelegate : public GridCellDelegate
{
    Q_OBJECT
public:
    struct Cell
    {
        int column;
        QString caption; // translated; empty for the picture
        QRect captionRect;
        QRect valueRect;
    };

    CardDelegate(CardView &view, GroupNameList &groups);

    // The rows of a card laid out in its rectangle; empty rows are left out.
    std::vector<Cell> cells(const QRect &card, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    int editedColumn(const QModelIndex &index) const override;

private:
    void paintCell(QPainter *painter, const Cell &cell, const QModelIndex &index, bool selected) const;

    CardView &m_view;
};
