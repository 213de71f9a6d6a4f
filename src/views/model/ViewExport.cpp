/*
 * Turns the rows of a grid view into a typed export table. ExportTableOfView first settles the
 * fields and headers, then addRows walks the view from its root and cellOf makes each value. The
 * view supplies the choice and order of items, while the records come from its source table.
 */
#include "ViewExport.h"

#include "GridModel.h"
#include "ItemTableModel.h"

#include "core/Texts.h"
#include "core/items/ItemTable.h"

namespace {

QVariant cellOf(const ItemRecord &record, ItemField field)
{
    switch (field) {
    case ItemField::WithReminder: return record.withReminder != 0;
    case ItemField::LastUsed:
    case ItemField::ReminderDate: {
        // The zero date is no date.
        const QDateTime moment = record.value(field).toDateTime();
        return moment.isValid() ? QVariant(moment) : QVariant();
    }
    default: return record.value(field);
    }
}

void addRows(const GridModel &view, const QModelIndex &parent, const std::vector<ItemField> &fields, ExportTable &table)
{
    const ItemTable &items = view.source().table();
    for (int row = 0, rows = view.rowCount(parent); row < rows; ++row) {
        const QModelIndex index = view.index(row, 0, parent);
        // A group row yields no line of its own; its children follow in its place, however deep
        // the groups nest.
        if (view.isGroupRow(index)) {
            addRows(view, index, fields, table);
            continue;
        }
        // itemRow gives the record's row in the source table, which sorting and filtering can make
        // differ from the view's.
        const ItemRecord &record = items.row(view.itemRow(index));
        QVariantList cells;
        cells.reserve(qsizetype(fields.size()));
        for (ItemField field : fields)
            cells.append(cellOf(record, field));
        table.rows.push_back(std::move(cells));
    }
}

} // namespace

ExportTable ExportTableOfView(const GridModel &view, const std::vector<const GridColumnSpec *> &columns)
{
    ExportTable table;
    std::vector<ItemField> fields;
    for (const GridColumnSpec *column : columns) {
        // Field and header are added together or not at all, so header i describes cell i.
        if (column->modelColumn >= kItemFieldCount)
            continue;
        fields.push_back(ItemField(column->modelColumn));
        table.headers.append(TranslateText(column->caption));
    }
    table.rows.reserve(size_t(view.visibleItemCount()));
    addRows(view, {}, fields, table);
    return table;
}
