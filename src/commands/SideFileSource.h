#pragma once

#include "core/SideFileForms.h"

#include <QString>

class History;
class SettingsDocument;
struct DataFolders;
struct ItemRecord;

// Where the commands read side files: the working folder's side files, and the folder a zipped
// one is unpacked into to be read (Temp).
struct SideFileSource
{
    SideFileFolder sideFiles;
    QString unpackFolder;
};

// The side files as the history names them now, in the form ZipFolder asks for.
SideFileSource SideFileSourceOf(const History &history, const DataFolders &folders, const SettingsDocument &settings);

// The side file or side folder of a file-like or folder item as the user first saw it: in the
// working folder, or unpacked into the Temp folder while it is zipped. Throws
// StorageError, naming the item, when it is gone (deleted behind the program's back).
QString ReadySideFile(const SideFileSource &source, const ItemRecord &item);
