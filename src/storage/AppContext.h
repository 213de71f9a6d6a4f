#pragma once

#include "ContentTypeIcons.h"
#include "DataFolders.h"
#include "ItemTable.h"
#include "SettingsDocument.h"

#include <QObject>
#include <QTimer>

class Alerts;
class ClipboardPort;
class DesktopPort;
class Dialogs;
class FileChangePort;
class HotKeyPort;
class ShellPort;
class SoundPort;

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
    ClipboardPort *clipboard = nullptr;
    DesktopPort *desktop = nullptr;
    SoundPort *sound = nullptr;
    Alerts *alerts = nullptr;
    ShellPort *shell = nullptr;
    // Ports of features that arrive later stay null until then.
    HotKeyPort *hotKey = nullptr;
    FileChangePort *fileChanges = nullptr;

    // Saves the item table to the settings folder in use: one try, never waiting. When it fails,
    // the rows stay in memory, the user is told once, and a timer tries again in the background
    // until a save succeeds and writes everything pending. Inside a SaveBatch the save waits for
    // the batch's end. Returns false when the try failed.
    bool saveItemTable();
    // While one lives, the saves after posts and deletes wait, and run once at its end: what one
    // capture changes is written in one go (a new row goes to the file already marked used).
    class SaveBatch
    {
    public:
        explicit SaveBatch(AppContext &context);
        ~SaveBatch();
        SaveBatch(const SaveBatch &) = delete;
        SaveBatch &operator=(const SaveBatch &) = delete;

    private:
        AppContext &m_context;
    };
    // Writes the settings document to folder (default: the settings folder) and tells the user
    // when that fails; the document in memory stays as it is. Returns false on failure.
    bool saveSettings(const QString &folder = {});

signals:
    // The "Last copied:" box shows this item.
    void lastCopiedChanged(const QString &caption, qint32 contentType);
    // The preview pane shows the focused item anew.
    void previewRefreshRequested();
    // A question about to be asked: the main window is restored and brought to the front.
    void frontRequested();

private:
    void saveFailed(const QString &error);
    void saveWorksAgain();

    QTimer m_saveRetry;
    bool m_saveFailing = false;
    int m_batchDepth = 0;
    bool m_savePending = false;
};

// Marks the current row used: LastUsed now, TimesUsed one more, posted. With showLastCopied the
// row also becomes the one entry of the "Last copied:" box. Nothing happens without a current row.
void MarkItemUsed(AppContext &context, bool showLastCopied);
