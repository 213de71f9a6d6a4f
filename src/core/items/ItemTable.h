#pragma once

#include "ItemRecord.h"

#include "files/FileStamp.h"

#include <optional>
#include <vector>

// What the table's file knows of it: where it was last written and how the file ended, so that
// the next save can add only what changed.
struct ItemTableFileState
{
    QString path;
    qint64 length = -1;         // bytes of the file that hold complete records
    FileStamp stamp;            // the file as this process left it; another writer changes it
    bool touched = false;       // someone else wrote to the file since: it is to be written whole
    quint16 scramblerState = 0; // the scrambler's state after the last byte
    qint64 records = 0;         // records in the file
    qint64 compactLength = 0;   // the file's length when it was last written whole
};

// Changes since the table was last saved: rows posted or deleted, in order, or "everything".
struct ItemTableChanges
{
    struct Event
    {
        qint32 id;
        bool deleted;
    };
    bool everything = true;
    std::vector<Event> events;
};

// The in-memory item table: rows in insertion order, a current-row cursor, named orders
// (indexes) and a log of changes since the last save (the owner saves after each change and
// tells the windows).
class ItemTable
{
public:
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const ItemRecord &row(int index) const { return m_rows[size_t(index)]; }
    const std::vector<ItemRecord> &rows() const { return m_rows; }

    // -1 when there is no current row.
    int currentRow() const { return m_current; }
    void setCurrentRow(int index);
    const ItemRecord *current() const { return m_current >= 0 ? &m_rows[size_t(m_current)] : nullptr; }

    // Appends a row with the next identifier, makes it current and posts it. Returns its index.
    int append(ItemRecord record);
    // Stores new values in a row (its identifier stays) and posts it.
    void post(int index, const ItemRecord &record);
    // Deletes a row; the row after it (or the new last row) becomes current.
    void remove(int index);
    // Deletes many rows in one pass (indexes ascending); the row after the first one deleted (or
    // the new last row) becomes current.
    void removeRows(const std::vector<int> &ascendingIndexes);
    // Index of the row with this identifier, or -1.
    int rowOfId(qint32 id) const;
    qint32 nextId() const { return m_nextId; }

    // The same content read from elsewhere (see RelocateContents): nothing changed to save.
    void relocateContent(int index, ItemContent sameContent)
    {
        m_rows[size_t(index)].theContent = std::move(sameContent);
    }

    // Replaces all rows at once (a load); the first row becomes current.
    void resetRows(std::vector<ItemRecord> rows);
    void clear() { resetRows({}); }

    // Named orders over the rows, built when asked for; none is stored.
    void addIndex(const QString &name, ItemField field, bool descending);
    bool hasIndex(const QString &name) const;
    // Row indexes in the index's order (ties keep insertion order).
    std::vector<int> indexOrder(const QString &name) const;

    // UTF-8 bytes of every row's texts (ItemRecord::textBytes).
    qint64 textBytes() const;

    const ItemTableChanges &changes() const { return m_changes; }
    void clearChanges() { m_changes = {false, {}}; }
    void markAllChanged();

    // A second log, kept from a snapshot of the rows on: what a whole write of that snapshot
    // misses. Saves do not clear it; taking it ends it.
    void startSnapshotLog() { m_sinceSnapshot = ItemTableChanges{false, {}}; }
    bool hasSnapshotLog() const { return m_sinceSnapshot.has_value(); }
    ItemTableChanges takeSnapshotLog();
    ItemTableFileState fileState;

private:
    struct Index
    {
        QString name;
        ItemField field;
        bool descending;
    };

    void logChange(qint32 id, bool deleted);

    std::vector<ItemRecord> m_rows;
    std::vector<Index> m_indexes;
    ItemTableChanges m_changes;
    std::optional<ItemTableChanges> m_sinceSnapshot;
    int m_current = -1;
    qint32 m_nextId = 1;
    bool m_idsAscending = true;
    // Kept up to date once asked for; -1 until then.
    mutable qint64 m_textBytes = -1;
};
