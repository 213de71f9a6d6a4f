/*
 * Keeps a sorted vector of moments and ids beside a hash from id to moment, and finds stretches of
 * time by binary search. A signal from the history either moves one entry or marks the index
 * stale; the queries all go through entries(), which rebuilds a stale index first. Vector and hash
 * must hold the same items, because an entry is found for removal by the moment the hash
 * remembers.
 */
#include "ItemTimeIndex.h"

#include "core/History.h"

#include <algorithm>

namespace {

bool isBefore(const ItemTimeIndex::Entry &entry, qint64 at)
{
    return entry.at < at;
}

bool isAfter(qint64 at, const ItemTimeIndex::Entry &entry)
{
    return at < entry.at;
}

} // namespace

ItemTimeIndex::ItemTimeIndex(const History &history, Moment moment, QObject *parent)
    : QObject(parent),
      m_history(history),
      m_moment(std::move(moment))
{
    connect(&history, &History::rowsReset, this, &ItemTimeIndex::invalidate);
    connect(&history, &History::rowRemoved, this, &ItemTimeIndex::invalidate);
    connect(&history, &History::rowAppended, this, &ItemTimeIndex::rowChanged);
    connect(&history, &History::rowChanged, this, &ItemTimeIndex::rowChanged);
}

void ItemTimeIndex::invalidate()
{
    m_stale = true;
    // Both are emptied here because entries() appends to them without clearing.
    m_entries.clear();
    m_at.clear();
    emit changed();
}

void ItemTimeIndex::rowChanged(int row)
{
    // The next query will read this row along with the others.
    if (m_stale)
        return;
    const ItemRecord &item = m_history.items().row(row);
    const std::optional<QDateTime> moment = m_moment(item);
    const std::optional<qint64> at = moment ? std::optional(moment->toMSecsSinceEpoch()) : std::nullopt;
    const auto old = m_at.constFind(item.id);
    // The row already holds its new value, so the old moment has to come from the hash. Two empty
    // optionals compare equal: an item that had no moment and still has none changes nothing.
    const std::optional<qint64> was = old != m_at.cend() ? std::optional(*old) : std::nullopt;
    if (at == was)
        return;
    if (was) {
        // Entries of one moment are ordered by id, so among (5,1), (5,2), (5,3) the search for
        // (5,2) lands on exactly that entry.
        m_entries.erase(std::lower_bound(m_entries.begin(), m_entries.end(), Entry{*was, item.id}));
        m_at.remove(item.id);
    }
    if (at) {
        const Entry entry{*at, item.id};
        m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), entry), entry);
        m_at.insert(item.id, *at);
    }
    emit changed();
}

const std::vector<ItemTimeIndex::Entry> &ItemTimeIndex::entries() const
{
    if (!m_stale)
        return m_entries;
    for (const ItemRecord &item : m_history.items().rows()) {
        if (const std::optional<QDateTime> moment = m_moment(item)) {
            m_entries.push_back({moment->toMSecsSinceEpoch(), item.id});
            m_at.insert(item.id, m_entries.back().at);
        }
    }
    std::sort(m_entries.begin(), m_entries.end());
    m_stale = false;
    return m_entries;
}

std::span<const ItemTimeIndex::Entry> ItemTimeIndex::between(const QDateTime &from, const QDateTime &to) const
{
    const std::vector<Entry> &all = entries();
    const auto first = std::lower_bound(all.begin(), all.end(), from.toMSecsSinceEpoch(), isBefore);
    // With entries at 10, 20 and 30, from 10 to 30 gives 10 and 20. Searching onward from first
    // makes the span empty when to lies before from. The span points into m_entries and must not
    // be kept across a change of the index.
    return {first, std::lower_bound(first, all.end(), to.toMSecsSinceEpoch(), isBefore)};
}

std::span<const ItemTimeIndex::Entry> ItemTimeIndex::upTo(const QDateTime &until) const
{
    const std::vector<Entry> &all = entries();
    return {all.begin(), std::upper_bound(all.begin(), all.end(), until.toMSecsSinceEpoch(), isAfter)};
}

std::optional<ItemTimeIndex::Entry> ItemTimeIndex::firstAfter(const QDateTime &after) const
{
    const std::vector<Entry> &all = entries();
    const auto it = std::upper_bound(all.begin(), all.end(), after.toMSecsSinceEpoch(), isAfter);
    return it != all.end() ? std::optional(*it) : std::nullopt;
}

std::optional<qint64> ItemTimeIndex::momentOf(qint32 id) const
{
    // Called for its effect: it refills m_at if the index is stale.
    entries();
    const auto it = m_at.constFind(id);
    return it != m_at.cend() ? std::optional(*it) : std::nullopt;
}

qsizetype ItemTimeIndex::size() const
{
    return qsizetype(entries().size());
}
