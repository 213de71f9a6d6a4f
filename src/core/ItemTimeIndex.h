#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class History;
struct ItemRecord;

// The items ordered by a moment of theirs (when last used, when a reminder falls due), kept in
// step with the history row by row, so that a stretch of time is found without a pass over the
// table. A row's moment is its key function's answer; an item without one is not in the index.
// After a load or a delete the index is built anew, once it is next asked.
class ItemTimeIndex : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        qint64 at; // milliseconds since the epoch
        qint32 id;
        bool operator<(const Entry &other) const { return at != other.at ? at < other.at : id < other.id; }
    };
    using Moment = std::function<std::optional<QDateTime>(const ItemRecord &)>;

    ItemTimeIndex(const History &history, Moment moment, QObject *parent = nullptr);

    // Entries with from <= at < to, in time order.
    std::span<const Entry> between(const QDateTime &from, const QDateTime &to) const;
    // Entries with at <= until, in time order.
    std::span<const Entry> upTo(const QDateTime &until) const;
    // The first entry after that moment, if any.
    std::optional<Entry> firstAfter(const QDateTime &after) const;
    std::optional<qint64> momentOf(qint32 id) const;
    qsizetype size() const;

signals:
    // An item came, went or moved in time.
    void changed();

private:
    void rowChanged(int row);
    void invalidate();
    const std::vector<Entry> &entries() const;

    const History &m_history;
    Moment m_moment;
    mutable bool m_stale = true;
    mutable std::vector<Entry> m_entries;
    mutable QHash<qint32, qint64> m_at;
};
