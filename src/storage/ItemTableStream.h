#pragma once

#include "ItemRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

class ItemTable;

// The plain (unscrambled) item table stream: a header with the field descriptions (name, type,
// size), then every row, each value in its field's binary form.

// A stored table with any field set, values held generically.
struct StoredTable
{
    std::vector<FieldDescriptor> fields;
    std::vector<std::vector<QVariant>> rows;
};

QByteArray WriteItemTableStream(const std::vector<ItemRecord> &rows);
QByteArray WriteStoredTable(const StoredTable &table);

// Reads any stream; throws StorageError on damaged or foreign data.
StoredTable ReadStoredTable(QByteArrayView stream);

// Puts a stream into the table. A stream with another field set is converted: rows keep their
// order, values go by field name, identifiers are renumbered from 1. Returns true when it
// converted (the caller then saves at once). Throws StorageError; the table is unchanged then.
bool LoadItemTableStream(QByteArrayView stream, ItemTable &table);
