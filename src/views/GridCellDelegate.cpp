/*
 * Creates the editors for Group and Notes and moves values between them and the model. The edited
 * index need not be the cell that changes: editedColumn() names the column, and the value is read
 * from and written to that sibling in the same row. The later steps recognise the editor by its
 * widget type, so a new kind of editor needs a branch in each.
 */
#include "GridCellDelegate.h"

#include "core/items/ItemRecord.h"
#include "views/model/GroupNameList.h"

#include <QComboBox>
#include <QLineEdit>

GridCellDelegate::GridCellDelegate(GroupNameList &groups, int groupMaxLength, QObject *parent)
    : QStyledItemDelegate(parent),
      m_groups(groups),
      m_groupMaxLength(groupMaxLength)
{
}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int column = editedColumn(index);
    if (column == int(ItemField::Group)) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("GroupEditor"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(m_groups.names());
        if (m_groupMaxLength > 0)
            combo->lineEdit()->setMaxLength(m_groupMaxLength);
        // activated fires when the user picks an entry, not when setEditorData() fills in the
        // text.
        connect(combo, &QComboBox::activated, this, &GridCellDelegate::postEditorValue);
        return combo;
    }
    if (column == int(ItemField::Notes)) {
        auto *line = new QLineEdit(parent);
        line->setObjectName(QStringLiteral("NotesEditor"));
        line->setMaxLength(int(Descriptor(ItemField::Notes).size));
        return line;
    }
    // Without an editor the view doesn't start editing, so other columns stay read-only.
    return nullptr;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString value = index.siblingAtColumn(editedColumn(index)).data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setEditText(value);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(value);
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QModelIndex cell = index.siblingAtColumn(editedColumn(index));
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QString name = combo->currentText();
        // Compared before setData(), after which the cell could already hold the new name.
        const bool changed = name != cell.data(Qt::EditRole).toString();
        model->setData(cell, name);
        m_groups.promote(name);
        if (changed)
            emit m_groups.editorValueTaken();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(cell, line->text());
    }
}

// Works only as a slot, since sender() supplies the editor. The value is committed first, because
// closing lets the view dispose of the editor.
void GridCellDelegate::postEditorValue()
{
    auto *editor = qobject_cast<QWidget *>(sender());
    emit commitData(editor);
    emit closeEditor(editor);
}
