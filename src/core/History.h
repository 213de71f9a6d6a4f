#pragma once

#include "core/items/ItemTable.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>

class ItemTableRewrite;

class Ports;
struct DataFolders;

// The history of items: the one owner and writer of the item table. Every event (an item kept,
// used, changed or deleted) is written to the item table file in the settings folder once, when
// it is complete. A save is one try that never waits: when it fails, the rows stay in memory, the
// user is told once, and a timer tries again in the background until a save succeeds and writes
// everything pending. A content that cannot be read back from the file as it was stored is damage:
// the file is read whole again, kept aside and the readable rows taken, as a start does. Windows
// follow the history through its signals. The program has one history.
class History : public QObject
{
    Q_OBJECT
public:
    History(const DataFolders &folders, Ports &ports, QObject *parent = nullptr);
    ~History() override;

    const ItemTable &items() const { return m_items; }
    // Bytes of the item table file when written whole: what the history itself holds, however
    // many records a save added since.
    qint64 storedBytes() const;

    // Appends the record as a new row under the next identifier, makes it current and saves.
    // refresh: the preview shows the focused item anew. Returns the row's identifier.
    qint32 keep(ItemRecord record, bool refresh = false);
    // The current row used now: LastUsed now, TimesUsed one more, saved. With showLastCopied the
    // row also becomes the one entry of the "Last copied:" box. Nothing without a current row.
    void markUsed(bool showLastCopied);
    // Stores new values in a row (its identifier stays) and saves.
    void update(int row, const ItemRecord &record);
    // Deletes one row, or many in one pass (indexes ascending), and saves once.
    void remove(int row);
    void removeRows(const std::vector<int> &ascendingIndexes);
    void setCurrentRow(int row) { m_items.setCurrentRow(row); }
    void addIndex(const QString &name, ItemField field, bool descending) { m_items.addIndex(name, field, descending); }

    // The first row whose type and content are these exactly, or -1. Looked up by a hash of both.
    int rowOfContent(qint32 contentType, const ItemContent &content) const;

    // Replaces the rows with those of the item table file in the settings folder. Returns a text
    // for the user when something was lost (LoadItemTableKeepingDamaged), otherwise nothing.
    QString load();
    // Saves now (or at the end of the SaveBatch). Returns false when the try failed.
    bool save();
    // The file is being written whole anew off this thread (it had grown too large, or someone
    // touched it); saves meanwhile add to the current file.
    bool isRewriting() const { return m_rewrite != nullptr; }
    // Saves have been failing: some rows are only in memory.
    bool hasUnsavedItems() const { return m_saveFailing; }
    // Saves the whole table anew, not only what changed since the last save.
    bool saveWhole()
    {
        m_items.markAllChanged();
        return save();
    }

    // While one lives, saves wait and run once at its end: what one event changes is written in
    // one go (a new row goes to the file already marked used).
    class SaveBatch
    {
    public:
        explicit SaveBatch(History &history);
        ~SaveBatch();
        SaveBatch(const SaveBatch &) = delete;
        SaveBatch &operator=(const SaveBatch &) = delete;

    private:
        History &m_history;
    };

signals:
    // The table changed by one row, or wholly (a load, many rows deleted); sent before the save.
    void rowAppended(int row);
    void rowChanged(int row);
    void rowRemoved(int row);
    void rowsReset();
    void itemKept(qint32 id, bool refresh);
    void itemUsed(qint32 id);
    // The "Last copied:" box shows this item.
    void lastCopiedChanged(const QString &caption, qint32 contentType, qint32 id);
    // Rows were kept, changed, deleted or loaded.
    void changed();
    // The file holds everything in memory again.
    void saved();

private:
    static size_t contentKey(qint32 contentType, const ItemContent &content);
    void indexRow(const ItemRecord &row);
    void unindexRow(const ItemRecord &row);
    void rebuildContentIndex();
    template<typename Signal, typename... Args>
    void tellKeepingCursor(Signal signal, Args... args);
    void written();
    void saveFailed(const QString &error);
    void saveWorksAgain();
    void startRewrite();
    void finishRewrite();
    void storedContentDamaged(const QString &why);
    QString recoverFromDamage();

    const DataFolders &m_folders;
    Ports &m_ports;
    ItemTable m_items;
    // Hash of (content type, content) to the identifiers of the rows that have it.
    QMultiHash<size_t, qint32> m_contentIndex;
    QTimer m_saveRetry;
    bool m_saveFailing = false;
    int m_batchDepth = 0;
    bool m_savePending = false;
    bool m_damageReported = false;
    std::unique_ptr<ItemTableRewrite> m_rewrite;
};
