/*
 * Sets up two grid models over one item table and passes the search and the current day on to
 * both. A search text becomes one group of Like conditions joined by Or, so a match in a single
 * field is enough. Each model keeps this group beside its own filter, so clearing the search
 * leaves the filter as it was.
 */
#include "GridModels.h"

#include "GridLayout.h"
#include "ItemTableModel.h"

#include "core/items/ItemTable.h"

namespace {

FilterGroup searchFilter(const QString &text)
{
    FilterGroup root;
    root.join = FilterJoin::Or;
    const QString pattern = u'%' + text + u'%';
    for (ItemField field : {ItemField::Caption, ItemField::ApplicationName, ItemField::CopiedFrom, ItemField::Notes})
        root.conditions.push_back({int(field), FilterOperator::Like, pattern, {}});
    return root;
}

} // namespace

GridModels::GridModels(ItemTableModel &items, QObject *parent)
    : QObject(parent),
      m_items(items),
      m_tableModel(new GridModel(items, this)),
      m_cardModel(new GridModel(items, this))
{
    m_tableModel->setGroupSummaryFormat(DesignedTableLayout().groupSummaryFormat);
    m_cardModel->setSorting({{int(ItemField::LastUsed), Qt::DescendingOrder}});
}

void GridModels::applySearch(const QString &text)
{
    const FilterGroup filter = searchFilter(text);
    // Views without a filter of their own show the same rows: they are looked for once.
    const RowFilter rowFilter(filter, m_tableModel->today());
    const std::vector<int> rows = RowsPassing(&rowFilter, m_items.table().rows());
    // The rows were found with the search alone, so a model with an active filter gets none and
    // works out its own.
    for (GridModel *model : {m_tableModel, m_cardModel})
        model->setSearch(filter, model->isFilterActive() ? nullptr : &rows);
}

void GridModels::clearSearch()
{
    m_tableModel->setSearch({});
    m_cardModel->setSearch({});
}

void GridModels::setToday(QDate today)
{
    m_tableModel->setToday(today);
    m_cardModel->setToday(today);
}
