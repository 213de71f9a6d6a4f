#pragma once

#include "SideFileConversion.h"
#include "SideFileForms.h"

#include <QList>

class AppContext;
class ItemTable;

// The working folder's side files as the history names them, in the form ZipFolder asks for.
// The history's captions are gathered on the first lookup: keep the result for a run of lookups
// (deleting many items), and ask again once the history has changed.
SideFileFolder SideFilesOf(const ItemTable &items, const QString &workingFolder, bool zipped);
SideFileFolder SideFilesOf(const AppContext &context);

// The side file to read for an item: its plain file or folder, or its archive (FindSideFileForms,
// the form ZipFolder asks for first). Empty when it has neither.
struct SideFile
{
    QString path;
    bool zipped = false;
};
SideFile SideFileOf(const SideFileFolder &folder, const QString &caption, SideKind kind);
SideFile SideFileOf(const AppContext &context, const QString &caption, SideKind kind);

// Every item that keeps a side file or side folder, for a conversion of the working folder.
QList<SideFileConversion::Item> SideItemsOf(const ItemTable &items);

// Removes the side file or side folder of an item of this content type (DeleteSideFiles).
void DeleteItemFiles(const SideFileFolder &sideFiles, qint32 contentType, const QString &caption);
