/*
 * Keeps rows in a vector and updates the change logs, cursor and cached text size as rows change.
 * append, post, remove and removeRows log the row's identifier, whereas resetRows marks everything
 * changed. An index is only a name with a field and a direction; indexOrder sorts afresh on each
 * call, so edits need not update it.
 */
#include "ItemTable.h"

#include <algorithm>

void ItemTable::setCurrentRow(int index)
{
    // Out-of-range values are clamped, not refused: with 3 rows, 7 becomes 2 and -5 becomes -1.
    m_current = m_rows.empty() ? -1 : std::clamp(index, -1, rowCount() - 1);
}

void ItemTable::logChange(qint32 id, bool deleted)
{
    if (!m_changes.everything)
        m_changes.events.push_back({id, deleted});
    if (m_sinceSnapshot && !m_sinceSnapshot->everything)
        m_sinceSnapshot->events.push_back({id, deleted});
}

void ItemTable::markAllChanged()
{
    m_changes = {true, {}};
    if (m_sinceSnapshot)
        m_sinceSnapshot = ItemTableChanges{true, {}};
}

ItemTableChanges ItemTable::takeSnapshotLog()
{
    // With no log running this returns the default, in which everything is true, not an empty list
    // of changes.
    ItemTableChanges log = m_sinceSnapshot.value_or(ItemTableChanges{});
    m_sinceSnapshot.reset();
    return log;
}

int ItemTable::append(ItemRecord record)
{
    // Overwrites the record's own identifier. m_nextId lies above the identifiers of the rows
    // present, so an ascending table stays ascending.
    record.id = m_nextId++;
    logChange(record.id, false);
    if (m_textBytes >= 0)
        m_textBytes += record.textBytes();
    m_rows.push_back(std::move(record));
    const int index = rowCount() - 1;
    setCurrentRow(index);
    return index;
}

void ItemTable::post(int index, const ItemRecord &record)
{
    ItemRecord &target = m_rows[size_t(index)];
    const qint32 id = target.id;
    // Taken before the row is overwritten, while its old size can still be computed.
    if (m_textBytes >= 0)
        m_textBytes += record.textBytes() - target.textBytes();
    target = record;
    target.id = id;
    logChange(id, false);
}

void ItemTable::remove(int index)
{
    logChange(m_rows[size_t(index)].id, true);
    if (m_textBytes >= 0)
        m_textBytes -= m_rows[size_t(index)].textBytes();
    m_rows.erase(m_rows.begin() + index);
    setCurrentRow(std::min(index, rowCount() - 1));
}

void ItemTable::removeRows(const std::vector<int> &ascendingIndexes)
{
    if (ascendingIndexes.empty())
        return;
    // Compacts in one pass: next points at the coming index to drop, out at the next free slot.
    // With rows A B C D and indexes 1, 2, D moves to slot 1, out ends at 2 and the cursor lands on
    // D. Indexes must be strictly ascending, as a repeated or smaller one would never match and
    // would block those behind it.
    size_t next = 0;
    size_t out = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (next < ascendingIndexes.size() && size_t(ascendingIndexes[next]) == i) {
            logChange(m_rows[i].id, true);
            if (m_textBytes >= 0)
                m_textBytes -= m_rows[i].textBytes();
            ++next;
            continue;
        }
        if (out != i)
            m_rows[out] = std::move(m_rows[i]);
        ++out;
    }
    m_rows.resize(out);
    setCurrentRow(std::min(ascendingIndexes.front(), rowCount() - 1));
}

int ItemTable::rowOfId(qint32 id) const
{
    if (m_idsAscending) {
        // Binary search works only while identifiers ascend; a table loaded in another order is
        // scanned instead.
        auto it =
            std::lower_bound(m_rows.begin(), m_rows.end(), id, [](const ItemRecord &r, qint32 v) { return r.id < v; });
        return it != m_rows.end() && it->id == id ? int(it - m_rows.begin()) : -1;
    }
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [id](const ItemRecord &r) { return r.id == id; });
    return it != m_rows.end() ? int(it - m_rows.begin()) : -1;
}

void ItemTable::resetRows(std::vector<ItemRecord> rows)
{
    m_rows = std::move(rows);
    m_textBytes = -1;
    qint32 maxId = 0;
    m_idsAscending = true;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        maxId = std::max(maxId, m_rows[i].id);
        if (i > 0 && m_rows[i].id <= m_rows[i - 1].id)
            m_idsAscending = false;
    }
    // Identifiers 5, 3, 9 give 10 as the next one and switch rowOfId to its scan; an empty table
    // starts again at 1.
    m_nextId = maxId + 1;
    markAllChanged();
    m_current = m_rows.empty() ? -1 : 0;
}

qint64 ItemTable::textBytes() const
{
    if (m_textBytes < 0) {
        m_textBytes = 0;
        for (const ItemRecord &row : m_rows)
            m_textBytes += row.textBytes();
    }
    return m_textBytes;
}

void ItemTable::addIndex(const QString &name, ItemField field, bool descending)
{
    // Names match without regard to case, and adding one again replaces it.
    std::erase_if(m_indexes, [&](const Index &i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
    m_indexes.push_back({name, field, descending});
}

bool ItemTable::hasIndex(const QString &name) const
{
    return std::any_of(m_indexes.begin(), m_indexes.end(),
                       [&](const Index &i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
}

std::vector<int> ItemTable::indexOrder(const QString &name) const
{
    auto it = std::find_if(m_indexes.begin(), m_indexes.end(),
                           [&](const Index &i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    if (it == m_indexes.end())
        return order;
    const Index index = *it;
    auto less = [&](int a, int b) {
        const ItemRecord &ra = m_rows[size_t(a)];
        const ItemRecord &rb = m_rows[size_t(b)];
        switch (index.field) {
        case ItemField::LastUsed: return ra.lastUsed < rb.lastUsed;
        case ItemField::TimesUsed: return ra.timesUsed < rb.timesUsed;
        default: return QVariant::compare(ra.value(index.field), rb.value(index.field)) == QPartialOrdering::Less;
        }
    };
    // Arguments are swapped instead of the result reversed, so ties stay in insertion order: use
    // counts 3, 7, 3 descending give rows 1, 0, 2.
    if (index.descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
    return order;
}
