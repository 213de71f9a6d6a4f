#pragma once

#include "core/DataFolders.h"

#include <QDateTime>
#include <QString>

#include <optional>

class ItemTable;

// Synthetic clipboard histories for benchmarks, written through the storage code itself.
// The same shape (seed included) gives the same items; only LastUsed follows `newest`.

enum class Corpus {
    Text200, // "200b": plain text items of about 200 characters
    Text5K,  // "5kb": plain text items of about 5,000 characters
    Mix,     // "mix": texts of 20-2,000 characters, 2 % HTML items of 20-100 KB, a few files
};

std::optional<Corpus> CorpusFromName(QStringView name);
QString CorpusName(Corpus corpus);

struct HistoryShape
{
    int items = 1000;
    Corpus corpus = Corpus::Mix;
    quint32 seed = 1;
    // LastUsed values lie in the year before this moment.
    QDateTime newest = QDateTime::currentDateTimeUtc();
};

// Replaces the table's rows with the history of that shape, appended in capture order.
void FillHistory(ItemTable &table, const HistoryShape &shape);

// The folders of a working folder, its settings folder created. Throws StorageError.
DataFolders MakeWorkingFolder(const QString &workingFolder);

// Writes the history of that shape as the item table of a working folder. Throws StorageError.
DataFolders WriteHistoryFixture(const QString &workingFolder, const HistoryShape &shape);
