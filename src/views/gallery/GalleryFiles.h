#pragma once

#include <QStringList>

// The picture files directly in a folder, in the order the file system lists them: those whose
// extension is one of .jpg, .bmp, .gif, .jpeg, .png, .ico, .wmf and .emf, written in lower case.
QStringList GalleryFiles(const QString &folder);
