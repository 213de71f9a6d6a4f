#pragma once

#include <QString>

class ItemTable;
class QRecursiveMutex;

// Guards every read and write of the item table file. Re-entrant: a load that converts an old
// table saves it while still holding the lock.
QRecursiveMutex &ItemTableFileLock();

inline QString ItemTableFileName() { return QStringLiteral("ClipboardContainer.stm"); }

// Loads settingsFolder + "ClipboardContainer.stm" into the table, or leaves the table empty when
// the file does not exist. A table stored with another field set is converted and written back
// at once. A file whose end was cut by a crash during a save loads without that end; a copy of it
// is kept beside it. Throws StorageError (the table is then unchanged).
void LoadItemTable(ItemTable &table, const QString &settingsFolder);

// Stores the table in settingsFolder + "ClipboardContainer.stm": what changed since the last save
// is added at the end of the file (made durable before it returns); a new file, a file changed
// by someone else or one grown too large is written whole, atomically. Three tries 500 ms apart;
// false when all three failed: the table in memory is unchanged and the next save tries again.
bool SaveItemTable(ItemTable &table, const QString &settingsFolder);

// Loads the table; when the file exists but cannot be read as an item table, moves it aside
// (never to be overwritten by the next save), leaves the table empty and returns a text for the
// user. Returns an empty text when all went well.
QString LoadItemTableKeepingDamaged(ItemTable &table, const QString &settingsFolder);
