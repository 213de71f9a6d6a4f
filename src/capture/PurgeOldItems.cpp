#include "PurgeOldItems.h"

#include "core/AppContext.h"
#include "core/ItemSideFiles.h"
#include "core/SettingKeys.h"
#include "core/SideFiles.h"

namespace {

// Deletes the marked rows in one pass and saves once, also when a side file could not be
// deleted and the purge ends early.
class BatchDelete
{
public:
    explicit BatchDelete(AppContext &context)
        : m_context(context)
    {
    }
    ~BatchDelete() { m_context.history.removeRows(rows); }
    std::vector<int> rows;

private:
    AppContext &m_context;
};

} // namespace

void PurgeOldItems(AppContext &context)
{
    const qint64 days = Preferences::OlderThanDays.read(context.settings);
    // A negative age would put the cut-off in the future and purge everything.
    if (days <= 0)
        return;
    const QDateTime cutoff(QDate::currentDate().addDays(-days), QTime(0, 0));
    BatchDelete batch(context);
    const ItemTable &items = context.history.items();
    const SideFileFolder sideFiles = SideFilesOf(context);
    for (int row = 0; row < items.rowCount(); ++row) {
        const ItemRecord &item = items.row(row);
        if (item.isProtected || !(item.lastUsed < cutoff))
            continue;
        DeleteItemFiles(sideFiles, item.contentType, item.caption);
        batch.rows.push_back(row);
    }
}
