#pragma once

#include <QStyledItemDelegate>

class GroupNameList;

// The in-place editors of the editable cells, shared by both views: Group is a combo box of the
// known names that posts the value as soon as one is picked; Notes a line of text.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // groupMaxLength: the most characters typed into a Group cell; 0 for no limit.
    GridCellDelegate(GroupNameList &groups, int groupMaxLength, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // The model column that an edit of this index changes.
    virtual int editedColumn(const QModelIndex &index) const = 0;

private slots:
    void postEditorValue();

private:
    GroupNameList &m_groups;
    int m_groupMaxLength;
};
