#include "History.h"

#include "DataFolders.h"
#include "Ports.h"
#include "Texts.h"

#include "core/items/ContentReadFailures.h"
#include "files/StorageError.h"
#include "platform/Alerts.h"
#include "platform/Dialogs.h"
#include "storage/ItemTableFile.h"
#include "storage/ItemTableRewrite.h"
#include "storage/ItemTableStream.h"
#include "storage/TableStamp.h"

namespace {

constexpr int kSaveRetryMs = 2000;
constexpr int kSaveFailedAlertMs = 20000;
constexpr int kSaveWorksAlertMs = 5000;

} // namespace

History::History(const DataFolders &folders, Ports &ports, QObject *parent)
    : QObject(parent),
      m_folders(folders),
      m_ports(ports)
{
    m_saveRetry.setInterval(kSaveRetryMs);
    connect(&m_saveRetry, &QTimer::timeout, this, [this] { save(); });
    // Reads happen on any thread (a preview, a whole write); the answer runs here.
    SetContentReadFailureHandler(this, [this](const QString &why) {
        QMetaObject::invokeMethod(
            this, [this, why] { storedContentDamaged(why); }, Qt::QueuedConnection);
    });
}

History::~History()
{
    ClearContentReadFailureHandler(this);
}

size_t History::contentKey(qint32 contentType, const ItemContent &content)
{
    return qHashMulti(0, contentType, content.hash());
}

void History::indexRow(const ItemRecord &row)
{
    m_contentIndex.insert(contentKey(row.contentType, row.theContent), row.id);
}

void History::unindexRow(const ItemRecord &row)
{
    m_contentIndex.remove(contentKey(row.contentType, row.theContent), row.id);
}

void History::rebuildContentIndex()
{
    m_contentIndex.clear();
    m_contentIndex.reserve(m_items.rowCount());
    for (const ItemRecord &row : m_items.rows())
        indexRow(row);
}

// The windows' focus follows a change and comes back as a new cursor; the row the table chose
// for the change stays current.
template<typename Signal, typename... Args>
void History::tellKeepingCursor(Signal signal, Args... args)
{
    const int cursor = m_items.currentRow();
    emit(this->*signal)(args...);
    m_items.setCurrentRow(cursor);
}

qint64 History::storedBytes() const
{
    return StoredTableBytes(m_items);
}

qint32 History::keep(ItemRecord record, bool refresh)
{
    const int row = m_items.append(std::move(record));
    const ItemRecord &kept = m_items.row(row);
    indexRow(kept);
    const qint32 id = kept.id;
    tellKeepingCursor(&History::rowAppended, row);
    written();
    emit itemKept(id, refresh);
    return id;
}

void History::markUsed(bool showLastCopied)
{
    const ItemRecord *row = m_items.current();
    if (!row)
        return;
    if (showLastCopied)
        emit lastCopiedChanged(row->caption, row->contentType, row->id);
    ItemRecord used = *row;
    used.lastUsed = QDateTime::currentDateTime();
    used.timesUsed += 1;
    const int current = m_items.currentRow();
    m_items.post(current, used);
    emit rowChanged(current);
    written();
    emit itemUsed(used.id);
}

void History::update(int row, const ItemRecord &record)
{
    unindexRow(m_items.row(row));
    m_items.post(row, record);
    indexRow(m_items.row(row));
    emit rowChanged(row);
    written();
}

void History::remove(int row)
{
    unindexRow(m_items.row(row));
    m_items.remove(row);
    tellKeepingCursor(&History::rowRemoved, row);
    written();
}

void History::removeRows(const std::vector<int> &ascendingIndexes)
{
    if (ascendingIndexes.empty())
        return;
    for (int row : ascendingIndexes)
        unindexRow(m_items.row(row));
    m_items.removeRows(ascendingIndexes);
    tellKeepingCursor(&History::rowsReset);
    written();
}

int History::rowOfContent(qint32 contentType, const ItemContent &content) const
{
    int first = -1;
    const size_t key = contentKey(contentType, content);
    for (auto it = m_contentIndex.constFind(key); it != m_contentIndex.cend() && it.key() == key; ++it) {
        const int row = m_items.rowOfId(it.value());
        if (row < 0 || (first >= 0 && row > first))
            continue;
        const ItemRecord &record = m_items.row(row);
        if (record.contentType == contentType && record.theContent == content)
            first = row;
    }
    return first;
}

QString History::load()
{
    m_rewrite.reset();
    ItemTableRewrite::removeLeftover(m_folders.settings);
    QString damaged;
    try {
        damaged = LoadItemTableKeepingDamaged(m_items, m_folders.settings);
    } catch (const StorageError &) {
        emit rowsReset(); // the table was emptied before the load gave up
        throw;
    }
    rebuildContentIndex();
    emit rowsReset();
    emit changed();
    return damaged;
}

void History::written()
{
    emit changed();
    save();
}

bool History::save()
{
    if (m_batchDepth > 0) {
        m_savePending = true;
        return true;
    }
    if (m_rewrite && m_rewrite->isWritten())
        finishRewrite();
    QString error;
    bool wholeWriteDue = false;
    if (!SaveItemTableChanges(m_items, m_folders.settings, &wholeWriteDue, &error)) {
        saveFailed(error);
        return false;
    }
    if (wholeWriteDue && !m_rewrite)
        startRewrite();
    if (m_saveFailing)
        saveWorksAgain();
    emit saved();
    return true;
}

// A whole write of a large history takes seconds: it must never hold up a capture.
void History::startRewrite()
{
    m_rewrite = std::make_unique<ItemTableRewrite>(m_items, m_folders.settings, [this] {
        QMetaObject::invokeMethod(this, &History::finishRewrite, Qt::QueuedConnection);
    });
}

void History::finishRewrite()
{
    if (!m_rewrite)
        return;
    try {
        m_rewrite->finish();
    } catch (const StorageError &) {
        // The current file holds every save: the next save that finds it too large tries again.
    }
    m_rewrite.reset();
}

void History::saveFailed(const QString &error)
{
    if (!m_saveRetry.isActive())
        m_saveRetry.start();
    if (m_saveFailing)
        return;
    m_saveFailing = true;
    const QString text = TranslateText(QStringLiteral("Stow.it cannot save the history")) + QStringLiteral("\r\n")
                         + error + QStringLiteral("\r\n")
                         + TranslateText(QStringLiteral("New items are kept and saved as soon as saving works again."));
    m_ports.alerts().show(QStringLiteral("Stow.it"), text, QImage(), kSaveFailedAlertMs);
}

void History::saveWorksAgain()
{
    m_saveRetry.stop();
    m_saveFailing = false;
    m_ports.alerts().show(QStringLiteral("Stow.it"), TranslateText(QStringLiteral("Stow.it saves the history again")),
                          QImage(), kSaveWorksAlertMs);
}

void History::storedContentDamaged(const QString &why)
{
    if (m_damageReported)
        return;
    m_damageReported = true;
    // Whatever happens now, the next start must not take the rows from the index: it reads the
    // table whole and checks every record.
    ForgetTableAsLeft(m_folders.settings + ItemTableFileName());
    QString text = recoverFromDamage();
    if (text.isEmpty())
        text = TranslateText(QStringLiteral("Stow.it cannot read an item back from the item table as it was saved: "
                                            "the file was damaged or changed by another program."))
               + QStringLiteral("\r\n") + why + QStringLiteral("\r\n")
               + TranslateText(QStringLiteral("Stow.it keeps the item table as it is and reads it whole at the next "
                                              "start, keeping every item that can still be read."));
    m_ports.dialogs().showError(text);
}

namespace {

// The rows in memory are the newest the damaged file held. Where one's content cannot be read any
// more, the newest whole record of it that the file still has stands in; a row with neither is
// lost.
std::vector<ItemRecord> readableRows(const std::vector<ItemRecord> &inMemory, const ItemTable &fromFile)
{
    std::vector<ItemRecord> rows;
    rows.reserve(inMemory.size());
    for (const ItemRecord &row : inMemory) {
        if (row.theContent.isReadable()) {
            rows.push_back(row);
            continue;
        }
        const int recovered = fromFile.rowOfId(row.id);
        if (recovered >= 0)
            rows.push_back(fromFile.row(recovered));
    }
    return rows;
}

} // namespace

// Reads the file whole as a start does. When that finds damage, the file was moved aside; the rows
// in memory, which it held (every save had gone through), are kept where they can still be read
// and written anew. Anything else leaves both as they are; the text says what was done.
QString History::recoverFromDamage()
{
    if (m_saveFailing || m_batchDepth > 0 || m_items.changes().everything || !m_items.changes().events.empty())
        return {};
    m_rewrite.reset();
    ItemTable recovered;
    ItemTableLoad load;
    try {
        load = LoadItemTable(recovered, m_folders.settings);
    } catch (const StorageError &) {
        return {};
    }
    if (load.damagedCopy.isEmpty())
        return {};
    m_items.resetRows(readableRows(m_items.rows(), recovered));
    m_items.fileState = recovered.fileState;
    rebuildContentIndex();
    emit rowsReset();
    m_items.markAllChanged();
    written();
    return DamagedTableText(load.damagedCopy, m_items.rowCount());
}

History::SaveBatch::SaveBatch(History &history)
    : m_history(history)
{
    ++m_history.m_batchDepth;
}

History::SaveBatch::~SaveBatch()
{
    if (--m_history.m_batchDepth > 0 || !m_history.m_savePending)
        return;
    m_history.m_savePending = false;
    m_history.save();
}
