#pragma once

#include "ContentTypeIcons.h"
#include "DataFolders.h"
#include "ItemTable.h"
#include "SettingsDocument.h"

#include <QObject>

class Dialogs;
class ClipboardPort;
class HotKeyPort;
class FileChangePort;

// What the logic of every feature works on: the item table, the settings document, the folder
// paths, the content-type image list and the ports to the desktop. Owned by the main window's
// creator for the life of the process.
class AppContext : public QObject
{
    Q_OBJECT
public:
    explicit AppContext(Dialogs &dialogs, QObject *parent = nullptr);

    DataFolders folders;
    SettingsDocument settings;
    ItemTable items;
    ContentTypeIcons icons;
    Dialogs &dialogs;
    // Ports of features that arrive later stay null until then.
    ClipboardPort *clipboard = nullptr;
    HotKeyPort *hotKey = nullptr;
    FileChangePort *fileChanges = nullptr;

    // Saves the item table to the settings folder in use (three tries).
    bool saveItemTable();
    // Writes the settings document to folder (default: the settings folder) and tells the user
    // when that fails; the document in memory stays as it is. Returns false on failure.
    bool saveSettings(const QString &folder = {});

signals:
    // The "Last copied:" box shows this item.
    void lastCopiedChanged(const QString &caption, qint32 contentType);
};

// Marks the current row used: LastUsed now, TimesUsed one more, posted. With showLastCopied the
// row also becomes the one entry of the "Last copied:" box. Nothing happens without a current row.
void MarkItemUsed(AppContext &context, bool showLastCopied);
