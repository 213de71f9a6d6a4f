#pragma once

#include "core/items/ItemRecord.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class StoredContentFile;

// A row index beside the item table file (its path + ".index"), so that a start need not read the
// whole table: the rows as the table's first `length` bytes hold them, with long contents as
// places in the table file, plus what is needed to read on from there. It is only a shortcut: a
// missing, damaged or stale index means the table is read whole, and the table format does not
// change for it.

inline QString ItemTableIndexPath(const QString &tablePath)
{
    return tablePath + QStringLiteral(".index");
}

// The rows as the table file's first `length` bytes hold them.
struct ItemTableIndexSnapshot
{
    std::vector<ItemRecord> rows;
    // Opened on the table file these rows are in, with its scrambler states at least up to the
    // last one before `length` (the rest is read from the file).
    std::shared_ptr<const StoredContentFile> table;
    qint64 length = 0;
    std::uint16_t state = 0; // the scrambler's state after `length` bytes
    qint64 records = 0;      // records in those bytes
};

// Writes the index of the snapshot, atomically and for the user alone. Throws StorageError; a
// table file replaced meanwhile gets no index.
void WriteItemTableIndex(const QString &tablePath, const ItemTableIndexSnapshot &snapshot);
// The same on a thread of its own, after any index written before; failures go to the log.
void WriteItemTableIndexLater(const QString &tablePath, ItemTableIndexSnapshot snapshot);
// Waits until the indexes started so far are written.
void WaitForItemTableIndex();

// An index that still describes the start of its table file.
struct IndexedTable
{
    std::vector<ItemRecord> rows;
    // The table file, with the scrambler states up to `length`; the rows' long contents are in it.
    std::shared_ptr<StoredContentFile> table;
    qint64 length = 0;
    std::uint16_t state = 0;
    qint64 records = 0;
};

// The index of the table at tablePath, when there is one and the table's file is still the one it
// describes, at least as long, with the same bytes where the index checks them.
std::optional<IndexedTable> ReadItemTableIndex(const QString &tablePath);
