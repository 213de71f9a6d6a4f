#pragma once

#include "core/items/FileNames.h"

#include <QString>

class ItemTable;
class QRecursiveMutex;

// Guards every read and write of the item table file. Re-entrant: a load that converts an old
// table saves it while still holding the lock.
QRecursiveMutex &ItemTableFileLock();

inline QString ItemTableFileName()
{
    return FileNames::ItemTableFile;
}

struct ItemTableFileState;

// The state of the file at path just written or read through by this process, which is noted
// beside it (NoteTableAsLeft) so that the next start can trust the row index.
ItemTableFileState ItemTableLeftAs(const QString &path, qint64 length, quint16 scramblerState, qint64 records,
                                   qint64 compactLength);

// How a load went, beyond the rows.
struct ItemTableLoad
{
    // Records before the end could not be read: the file as it was, moved to this path (never to
    // be overwritten); the rows that could be read were written anew.
    QString damagedCopy;
};

// Loads settingsFolder + "ClipboardContainer.stm" into the table, or leaves the table empty when
// the file does not exist. A table stored with another field set is converted and written back
// at once. A file whose end was cut by a crash during a save loads without that end; a copy of it
// is kept beside it. Records that cannot be read in front of whole ones are damage: every record
// that can still be read is loaded, and the file is moved aside (see ItemTableLoad). Throws
// StorageError when the file cannot be read as an item table at all (the table is then empty).
ItemTableLoad LoadItemTable(ItemTable &table, const QString &settingsFolder);

// Stores the table in settingsFolder + "ClipboardContainer.stm": what changed since the last save
// is added at the end of the file (made durable before it returns); a new file, a file changed
// by someone else or one grown too large is written whole, atomically. One try, no waiting: on
// failure it returns false with the reason in error; the table in memory is unchanged and keeps
// its changes, which the next save that succeeds writes.
bool SaveItemTable(ItemTable &table, const QString &settingsFolder, QString *error = nullptr);

// The same for a caller that rewrites the file off its own thread (ItemTableRewrite): what
// changed is added at the end of the file whenever that file is still the one this process
// wrote; only a new file, one replaced by someone else, or a table changed wholly is written
// whole here. wholeWriteDue tells when the file should be written whole anew (it grew too large,
// or someone touched it).
bool SaveItemTableChanges(ItemTable &table, const QString &settingsFolder, bool *wholeWriteDue,
                          QString *error = nullptr);

// Loads the table and returns a text for the user when something was lost: a file that was
// damaged in part is moved aside and the rows that could be read are kept; a file that cannot be
// read as an item table at all is moved aside and the table stays empty. Returns an empty text
// when all went well.
QString LoadItemTableKeepingDamaged(ItemTable &table, const QString &settingsFolder);
// The text for the user when a damaged file was moved aside to damagedCopy.
QString DamagedTableText(const QString &damagedCopy, int rowsKept);
