/*
 * Keeps three sorted sets in step with the history, so the quick lists can be read from the front
 * without sorting. Signals from the history drive it: each one updates m_rows, a copy of the sort
 * values in table order, and the sets together. That copy matters because a set entry can be found
 * again only by the exact values it was inserted with. When the order of the rows can't be
 * followed step by step, everything is rebuilt from the table.
 */
#include "QuickLists.h"

#include "History.h"

#include <limits>

namespace {

// Keys hold the negated value so that the set's ascending order is the lists' descending one;
// the smallest value maps to the largest key.
qint64 descending(qint64 value)
{
    // Negating the smallest qint64 would overflow, so it takes the largest key and sorts last; 5
    // and 3 become -5 and -3, which puts 5 first.
    return value == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -value;
}

} // namespace

QuickLists::QuickLists(History &history, QObject *parent)
    : QObject(parent),
      m_history(history)
{
    connect(&history, &History::rowAppended, this, &QuickLists::appended);
    connect(&history, &History::rowChanged, this, &QuickLists::changed);
    connect(&history, &History::rowRemoved, this, &QuickLists::removed);
    connect(&history, &History::rowsReset, this, &QuickLists::rebuild);
    // Takes in the rows the history already holds, for which no signal will come.
    rebuild();
}

QList<qint32> QuickLists::lastUsed(int count) const
{
    return first(m_byLastUsed, count);
}

QList<qint32> QuickLists::mostUsed(int count) const
{
    return first(m_byTimesUsed, count);
}

QList<qint32> QuickLists::favorites() const
{
    QList<qint32> ids;
    ids.reserve(qsizetype(m_favorites.size()));
    for (const auto &[sequence, id] : m_favorites)
        ids << id;
    return ids;
}

QList<qint32> QuickLists::first(const std::set<Key> &order, int count)
{
    QList<qint32> ids;
    for (auto it = order.begin(); it != order.end() && ids.size() < count; ++it)
        ids << std::get<2>(*it);
    return ids;
}

QuickLists::Row QuickLists::rowOf(const ItemRecord &record, quint64 sequence)
{
    // A date that is not valid sorts below every real one, as in the table's own comparison.
    const qint64 lastUsedMs =
        record.lastUsed.isValid() ? record.lastUsed.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    return {record.id, sequence, lastUsedMs, record.timesUsed, record.favorite};
}

void QuickLists::insert(const Row &row)
{
    m_byLastUsed.emplace(descending(row.lastUsedMs), row.sequence, row.id);
    m_byTimesUsed.emplace(descending(row.timesUsed), row.sequence, row.id);
    if (row.favorite)
        m_favorites.emplace(row.sequence, row.id);
}

void QuickLists::erase(const Row &row)
{
    m_byLastUsed.erase({descending(row.lastUsedMs), row.sequence, row.id});
    m_byTimesUsed.erase({descending(row.timesUsed), row.sequence, row.id});
    // Erasing a key that is not in the set does nothing, so rows that are not favorites need no
    // test.
    m_favorites.erase({row.sequence, row.id});
}

void QuickLists::appended(int row)
{
    const Row added = rowOf(m_history.items().row(row), m_nextSequence++);
    // Rows are only ever appended at the end; anything else is a new order.
    if (size_t(row) != m_rows.size()) {
        rebuild();
        return;
    }
    m_rows.push_back(added);
    insert(added);
}

void QuickLists::changed(int row)
{
    Row &entry = m_rows.at(size_t(row));
    // Must come before entry is overwritten: the old values are the keys to erase. The sequence is
    // carried over so that the row keeps its place among ties.
    erase(entry);
    entry = rowOf(m_history.items().row(row), entry.sequence);
    insert(entry);
}

void QuickLists::removed(int row)
{
    erase(m_rows.at(size_t(row)));
    // Later rows keep their sequence numbers. Removing the middle of 0, 1, 2 leaves 0, 2 and the
    // next row gets 3: gaps do no harm, as only the order counts.
    m_rows.erase(m_rows.begin() + row);
}

void QuickLists::rebuild()
{
    m_rows.clear();
    m_byLastUsed.clear();
    m_byTimesUsed.clear();
    m_favorites.clear();
    const std::vector<ItemRecord> &rows = m_history.items().rows();
    m_rows.reserve(rows.size());
    for (const ItemRecord &record : rows) {
        // The size before the push is the new row's index, so sequences start again at 0 without
        // gaps.
        m_rows.push_back(rowOf(record, m_rows.size()));
        insert(m_rows.back());
    }
    m_nextSequence = m_rows.size();
}
