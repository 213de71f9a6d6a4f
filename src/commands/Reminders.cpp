/*
 * Reminders are kept as a flag and a date on the item, and clearing the flag leaves the date for
 * the next proposal. Items are addressed by ID and their row is looked up just before use, because
 * row numbers can shift. Dismissing and snoozing share one loop that skips items without a set
 * reminder.
 */
#include "Reminders.h"

#include "core/History.h"
#include "core/ReminderDue.h"

namespace {

constexpr qint64 kProposedDelaySecs = 10 * 60;

// Changes the reminder of every item still there whose reminder is set, in one save.
void changeSetReminders(History &history, const QList<qint32> &ids, const std::function<void(ItemRecord &)> &change)
{
    History::SaveBatch batch(history);
    for (qint32 id : ids) {
        const int row = history.items().rowOfId(id);
        if (row < 0 || history.items().row(row).withReminder != kReminderSet)
            continue;
        ItemRecord item = history.items().row(row);
        change(item);
        history.update(row, item);
    }
}

} // namespace

QDateTime ProposedReminderTime(const ItemRecord &item, const QDateTime &now)
{
    // A stored date is offered even when it has already passed; converting it to local time keeps
    // the same instant.
    return IsZeroDate(item.reminderDate) ? now.addSecs(kProposedDelaySecs) : item.reminderDate.toLocalTime();
}

void ToggleReminder(History &history, qint32 id, const QDateTime &now, const ReminderPicker &pick)
{
    const int row = history.items().rowOfId(id);
    if (row < 0)
        return;
    // Stays empty both when a set reminder is to be cancelled, where nothing is asked, and when
    // the user cancels the picker.
    std::optional<QDateTime> when;
    if (history.items().row(row).withReminder != kReminderSet)
        when = pick(ProposedReminderTime(history.items().row(row), now));
    // The picker lets events run: the item may have changed or gone meanwhile.
    const int rowNow = history.items().rowOfId(id);
    if (rowNow < 0)
        return;
    ItemRecord item = history.items().row(rowNow);
    const qint32 flag = when ? kReminderSet : 0;
    // Cancelling the picker on an item without a reminder ends here without a save. A picked time
    // goes on even if the flag is already set, since the date may differ.
    if (item.withReminder == flag && !when)
        return;
    item.withReminder = flag;
    if (when)
        item.reminderDate = *when;
    history.update(rowNow, item);
}

void DismissReminders(History &history, const QList<qint32> &ids)
{
    changeSetReminders(history, ids, [](ItemRecord &item) { item.withReminder = 0; });
}

void SnoozeReminders(History &history, const QList<qint32> &ids, const QDateTime &until)
{
    changeSetReminders(history, ids, [&until](ItemRecord &item) { item.reminderDate = until; });
}
