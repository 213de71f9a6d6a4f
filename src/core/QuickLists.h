#pragma once

#include <QList>
#include <QObject>

#include <set>
#include <tuple>
#include <vector>

class History;
struct ItemRecord;

// The items the quick menu and the sidebar offer, kept in order while the history changes, so
// that reading the first few never walks the table: most recently used first, most often used
// first (ties in table order, as the table's "lastused" and "mostused" indexes give them), and
// the favorites in table order.
class QuickLists : public QObject
{
    Q_OBJECT
public:
    explicit QuickLists(History &history, QObject *parent = nullptr);

    // Identifiers of at most count items.
    QList<qint32> lastUsed(int count) const;
    QList<qint32> mostUsed(int count) const;
    QList<qint32> favorites() const;

private:
    // One row of the table as the lists see it; sequence is the row's place in table order.
    struct Row
    {
        qint32 id;
        quint64 sequence;
        qint64 lastUsedMs;
        qint64 timesUsed;
        bool favorite;
    };
    // Descending value, then table order.
    using Key = std::tuple<qint64, quint64, qint32>;

    static Row rowOf(const ItemRecord &record, quint64 sequence);
    void insert(const Row &row);
    void erase(const Row &row);
    void appended(int row);
    void changed(int row);
    void removed(int row);
    void rebuild();
    static QList<qint32> first(const std::set<Key> &order, int count);

    History &m_history;
    std::vector<Row> m_rows; // in table order, beside the table's rows
    quint64 m_nextSequence = 0;
    std::set<Key> m_byLastUsed;
    std::set<Key> m_byTimesUsed;
    std::set<std::pair<quint64, qint32>> m_favorites;
};
