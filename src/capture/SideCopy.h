#pragma once

#include <QString>

#include <functional>

class AppContext;

// The copy that a file or folder item keeps in the working folder under `name`: W + name (a
// file, or a folder tree), or W + name + "-File.zip" or "-Folder.zip" when zipped.

// ZipFolder: side files are kept zipped.
bool SideFilesZipped(const AppContext &context);

// Whether anything lies under either form of the name, so that a new copy there would replace
// a file it did not make.
bool SideNameTaken(const AppContext &context, const QString &name, bool isFolder);

// Where a side copy is made from: the user's file or folder, or a copy the program made of a file
// when it was saved, which is moved in instead of being copied again.
enum class CopySource { Original, Scratch };

// Makes or refreshes the copy from source, in the form the item's copy is in, or the one
// ZipFolder asks for when there is none yet. A file's copy is replaced whole; a folder's tree is
// copied over what is kept (files gone from source stay), a new one built in the Temp folder and
// moved in whole. Throws StorageError.
void KeepSideCopy(const AppContext &context, const QString &source, const QString &name, bool isFolder,
                  CopySource from = CopySource::Original);

// Runs store, which makes the side copy `name` of a new item of this content type and stores the
// item's row. When no row results (StoreItem refused it, or an error) the copy goes again, so
// that no side file is left without an item.
bool StoreWithSideCopy(AppContext &context, const QString &name, qint32 contentType,
                       const std::function<bool()> &store);
