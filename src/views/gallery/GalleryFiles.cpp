/*
 * Filters a folder's own files by the part after the last dot, hidden files included, and returns
 * absolute paths; photo.JPG is left out.
 */
#include "GalleryFiles.h"

#include <QDir>
#include <QFileInfo>

QStringList GalleryFiles(const QString &folder)
{
    static const QStringList extensions = {"jpg", "bmp", "gif", "jpeg", "png", "ico", "wmf", "emf"};
    QStringList files;
    const QDir dir(folder);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted))
        if (extensions.contains(file.suffix(), Qt::CaseSensitive))
            files << file.absoluteFilePath();
    return files;
}
