#pragma once

#include <QString>
#include <QStringList>

// What the working folder's item table holds, as the dump command prints it.
struct StoredTexts
{
    int rows = 0;  // items in the table
    int found = 0; // of the texts looked for, those kept as items
};

// Looks for `texts`, which all start with `prefix`, with the dump command `dumpCommand`.
// Throws std::runtime_error when it fails.
StoredTexts FindStoredTexts(const QString &dumpCommand, const QString &workingFolder, const QString &prefix,
                            const QStringList &texts);
