/*
 * Compares two files by their bytes, or two folders first by their lists of names and then file by
 * file. The cheap tests come first: differing sizes or lists settle the answer before any content
 * is read.
 */
#include "SameContent.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

namespace {

constexpr qint64 kChunk = 1 << 20;

// Relative path → whether it is a folder, for everything under a folder.
QMap<QString, bool> entriesUnder(const QString &folder)
{
    QMap<QString, bool> entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries.insert(root.relativeFilePath(it.filePath()), it.fileInfo().isDir());
    }
    return entries;
}

} // namespace

// Reads both files in step, 1 MB at a time, so large files are not held in memory. An empty chunk
// before the end means a read failed or the file shrank, and counts as different.
bool SameFileContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        const QByteArray chunk = first.read(kChunk);
        if (chunk.isEmpty() || chunk != second.read(kChunk))
            return false;
    }
    return true;
}

bool SameTreeContent(const QString &a, const QString &b)
{
    const QMap<QString, bool> entries = entriesUnder(a);
    // The map holds the kind with the name, so a file and a folder of the same name differ.
    if (entries != entriesUnder(b))
        return false;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!it.value() && !SameFileContent(a + u'/' + it.key(), b + u'/' + it.key()))
            return false;
    }
    return true;
}
