#include "ReminderDue.h"

#include "core/items/ItemRecord.h"

namespace {

const QDateTime &zeroDate()
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return zero;
}

} // namespace

bool IsZeroDate(const QDateTime &moment)
{
    // By its date alone: comparing whole date-times would convert local times to UTC, which is
    // slow over many thousands of rows.
    return !moment.isValid() || moment.date() <= zeroDate().date();
}

std::optional<QDateTime> ReminderDue(const ItemRecord &item)
{
    if (item.withReminder != kReminderSet)
        return std::nullopt;
    if (!IsZeroDate(item.reminderDate))
        return item.reminderDate;
    return IsZeroDate(item.lastUsed) ? zeroDate() : item.lastUsed;
}
