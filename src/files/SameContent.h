#pragma once

#include <QString>

// Whether two regular files hold the same bytes; false when either cannot be read.
bool SameFileContent(const QString &a, const QString &b);

// Whether two folders hold the same tree: the same names of files and sub-folders at every
// level, files of the same bytes. Symbolic links and special files are left out on both sides,
// as an archive of the folder leaves them out.
bool SameTreeContent(const QString &a, const QString &b);
