#pragma once

#include <QStringList>

#include <optional>

// Names of the entries of a zip archive in archive order; none when the file is not an archive
// that can be read.
std::optional<QStringList> ZipEntryNames(const QString &archivePath);

// Unpacks an archive into targetFolder (made when missing), keeping the entries' folders.
// Nothing is ever written outside targetFolder: entries with absolute names or ".." in their
// path, symbolic-link entries and entries that would pass through a link are skipped. Throws
// StorageError when the archive cannot be read or a file cannot be written.
void ExtractZip(const QString &archivePath, const QString &targetFolder);

// Writes one entry of a zip archive to target, replacing it through a temporary file.
// Throws StorageError.
void ExtractZipEntry(const QString &archivePath, const QString &entry, const QString &target);
