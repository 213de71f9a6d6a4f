/*
 * Walks a folder and feeds its entries to an ArchiveWriter under relative names, then commits; a
 * throw before that leaves the writer's destructor to discard the work.
 */
#include "FolderArchive.h"

#include "ArchiveWriter.h"

#include <QDir>
#include <QDirIterator>

void ZipFolderTree(const QString &folder, const QString &archivePath, ArchiveTarget target)
{
    ArchiveWriter archive(archivePath, target);
    const QDir root(folder);
    QDirIterator it(folder, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QByteArray name = root.relativeFilePath(it.filePath()).toUtf8();
        // Folders get entries of their own so that empty ones are kept too.
        if (it.fileInfo().isDir())
            archive.addFolder(name + '/');
        else
            archive.addFile(it.filePath(), name);
    }
    archive.commit();
}
