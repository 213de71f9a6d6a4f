/*
 * Presents the item table to Qt's views as a flat model and turns the table's change signals into
 * model notifications. Row numbers are the table's own, and data() reads the record afresh on each
 * call. A field's column is its ItemField number, with the picture in one extra column at the end.
 */
#include "ItemTableModel.h"
#include "storage/ContentTypeIcons.h"
#include "storage/ItemTable.h"

#include <QPixmap>

ItemTableModel::ItemTableModel(const ItemTable &table, const ContentTypeIcons &icons, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_icons(icons)
{
    connect(&table, &ItemTable::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&table, &ItemTable::rowAppended, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(&table, &ItemTable::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    // Reports the whole row, picture column included, because the picture depends on the record's
    // content type.
    connect(&table, &ItemTable::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int ItemTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int ItemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kItemFieldCount + 1;
}

QVariant ItemTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.rowCount())
        return {};
    const ItemRecord &item = m_table.row(index.row());
    // Must come before the cast to ItemField: the picture column's number equals the field count,
    // so it is not a field.
    if (index.column() == kImageColumn) {
        if (role == Qt::DecorationRole) {
            const QImage image = m_icons.image(item.contentType);
            return image.isNull() ? QVariant() : QVariant(QPixmap::fromImage(image));
        }
        return {};
    }
    const auto field = ItemField(index.column());
    // Shown text may be shortened or formatted: the content is cut to 200 characters and the last
    // use is given in local time. EditRole returns the field's value without either change.
    if (role == Qt::DisplayRole) {
        if (field == ItemField::LastUsed)
            return item.lastUsed.toLocalTime().toString(m_lastUsedFormat);
        if (field == ItemField::TheContent)
            return item.theContent.left(200);
        return item.value(field);
    }
    if (role == Qt::EditRole)
        return item.value(field);
    return {};
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == kImageColumn)
        return QStringLiteral("TheImage");
    return Descriptor(ItemField(section)).name;
}

void ItemTableModel::setLastUsedFormat(const QString &qtFormat)
{
    m_lastUsedFormat = qtFormat;
    const int column = int(ItemField::LastUsed);
    // An empty table has no first or last index to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void ItemTableModel::refreshRowImages()
{
    // Naming the role tells views that the texts have not changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, kImageColumn), index(rowCount() - 1, kImageColumn), {Qt::DecorationRole});
}
