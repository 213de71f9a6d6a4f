#pragma once

#include "files/FileStamp.h"

#include <QString>

#include <optional>

// The stamp of the item table file as this program last left it, kept beside it (its path +
// ".stamp"), so that a start can tell that nobody changed the table since: only then may the row
// index stand for the table's bytes. Noting is best effort and not made durable: a stamp lost or
// stale only makes the next start read the table whole.
QString TableStampPath(const QString &tablePath);
void NoteTableAsLeft(const QString &tablePath, const FileStamp &stamp);
void ForgetTableAsLeft(const QString &tablePath);
std::optional<FileStamp> TableAsLeft(const QString &tablePath);
