#pragma once

#include <QString>
#include <QStringList>

class SettingsDocument;
struct DataFolders;

// What decides by its path alone whether a saved file is kept: the program's own folders, the
// trash, the chosen folders and extensions. Folders end with a separator.
struct FileVersionFilter
{
    // The working folder and everything under it (settings, Temp, Versions, folder copies):
    // the program's own writes are never kept again.
    QString workingFolder;
    QString trash;
    // Empty: every folder.
    QStringList selectedFolders;
    // Lower case, with the dot.
    QStringList extensions;

    static FileVersionFilter of(const SettingsDocument &settings, const DataFolders &folders);

    // A file saved here may be kept: not blank, not under the working folder or in a trash,
    // directly in a selected folder, with a listed extension, and not an editor's temporary or
    // backup file. Folders and extensions match whole entries.
    bool accepts(const QString &path) const;
};

// An editor's temporary file (GTK's .goutputstream-*, LibreOffice's lu*.tmp), vim's probe
// (4913) and swap files (.name.swp), or a backup (name~): none is ever a save of its own.
bool IsEditorScratchFile(const QString &fileName);

// The desktop trash of the user's files.
QString HomeTrashFolder();
