/*
 * Serves the history's item table to views cell by cell, reading each value from the table when it
 * is asked for. The history's signals are turned into the matching Qt model signals, so that
 * attached views follow reset, appended, removed and changed rows. The role decides which form of
 * a cell is returned: display text, a picture, a tooltip or the stored value. Edits take another
 * way: setData hands a changed copy of the record to the editor, and views learn of the new value
 * when the history reports the row as changed.
 */
#include "ItemTableModel.h"

#include "BidiControls.h"
#include "NumberFormat.h"
#include "ReminderHint.h"
#include "SmallImages.h"

#include "core/ContentTypeIcons.h"
#include "core/History.h"
#include "core/items/ItemTable.h"

namespace {

bool isEditable(int column)
{
    return column == int(ItemField::Group) || column == int(ItemField::Notes);
}

} // namespace

// The table and the icons are held by reference, so the history and the icons must outlive the
// model.
ItemTableModel::ItemTableModel(const History &history, const ContentTypeIcons &icons, QObject *parent)
    : QAbstractTableModel(parent),
      m_table(history.items()),
      m_icons(icons)
{
    connect(&history, &History::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&history, &History::rowAppended, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(&history, &History::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    connect(&history, &History::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int ItemTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_table.rowCount();
}

int ItemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kItemFieldCount + 1;
}

QString ItemTableModel::displayText(const ItemRecord &row, int column) const
{
    // The picture column is no item field, so it has to be dealt with before the column is cast to
    // one.
    if (column == kImageColumn)
        return {};
    switch (ItemField(column)) {
    case ItemField::LastUsed:
    case ItemField::ReminderDate: {
        const QDateTime &moment = column == int(ItemField::LastUsed) ? row.lastUsed : row.reminderDate;
        return moment.isValid() ? moment.toLocalTime().toString(m_lastUsedFormat) : QString();
    }
    case ItemField::TheContent: return row.theContent.leading(200);
    case ItemField::ItemSize: return FormatNumber(QString::fromLatin1(kItemSizeFormat), row.itemSize);
    // Pictures only.
    case ItemField::ContentType:
    case ItemField::Protected:
    case ItemField::Favorite:
    case ItemField::WithReminder: return {};
    default: return row.value(ItemField(column)).toString();
    }
}

QPixmap ItemTableModel::contentTypePixmap(qint32 contentType) const
{
    // Only images beyond those already converted are added: with 10 pixmaps kept and 12 images,
    // asking for type 10 converts images 10 and 11. A type outside the list, negative ones
    // included, gets a null pixmap.
    if (contentType >= m_pixmaps.size() && m_pixmaps.size() < m_icons.count()) {
        for (const QImage &image : m_icons.images().sliced(m_pixmaps.size()))
            m_pixmaps.append(QPixmap::fromImage(image));
    }
    return contentType >= 0 && contentType < m_pixmaps.size() ? m_pixmaps[contentType] : QPixmap();
}

QVariant ItemTableModel::decoration(const ItemRecord &row, int column) const
{
    if (column == kImageColumn || column == int(ItemField::ContentType)) {
        const QPixmap pixmap = contentTypePixmap(row.contentType);
        return pixmap.isNull() ? QVariant() : QVariant(pixmap);
    }
    if (column == int(ItemField::Protected) && row.isProtected)
        return SmallImagePixmap(SmallImage::Protected);
    if (column == int(ItemField::Favorite) && row.favorite)
        return SmallImagePixmap(SmallImage::Favorite);
    if (column == int(ItemField::WithReminder) && row.withReminder == 4)
        return SmallImagePixmap(SmallImage::Reminder);
    return {};
}

QVariant ItemTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.rowCount())
        return {};
    const ItemRecord &item = m_table.row(index.row());
    switch (role) {
    case Qt::DisplayRole: return WithBidiControlsShown(displayText(item, index.column()));
    case Qt::DecorationRole: return decoration(item, index.column());
    case Qt::ToolTipRole:
        if (index.column() == int(ItemField::WithReminder))
            return ReminderHint(item, QDateTime::currentDateTime());
        return {};
    // The stored value, without the codes that the display text puts in for bidirectional
    // controls, so an editor starts from the real text.
    case Qt::EditRole: return index.column() == kImageColumn ? QVariant() : item.value(ItemField(index.column()));
    case Qt::TextAlignmentRole:
        if (index.column() == int(ItemField::ItemSize))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

bool ItemTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !isEditable(index.column()) || !m_editor)
        return false;
    // A copy is changed, as the table itself is read-only here.
    ItemRecord record = m_table.row(index.row());
    const auto field = ItemField(index.column());
    record.setValue(field, value);
    // The new value is read back from the copy, so the comparison is between two values as the
    // record holds them. An unchanged value does not reach the editor but still counts as
    // accepted.
    if (record.value(field) != m_table.row(index.row()).value(field))
        m_editor(index.row(), record);
    return true;
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditable(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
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
    // An empty table has no last row to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void ItemTableModel::refreshRowImages()
{
    // With the cache empty, contentTypePixmap converts the current images again at the next
    // request, so this has to come before the signal that makes views ask.
    m_pixmaps.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, kImageColumn), index(rowCount() - 1, kImageColumn), {Qt::DecorationRole});
}
