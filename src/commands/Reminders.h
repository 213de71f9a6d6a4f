#pragma once

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

class History;
struct ItemRecord;

// The time Set A Reminder offers: the item's own ReminderDate when it has one (a reminder set,
// cancelled and set again offers the first choice), else ten minutes from now.
QDateTime ProposedReminderTime(const ItemRecord &item, const QDateTime &now);

// Asks when to remind, offering a time; none when the user cancels.
using ReminderPicker = std::function<std::optional<QDateTime>(const QDateTime &proposed)>;

// Set/Cancel A Reminder on the item with this ID: a reminder is cancelled (its ReminderDate
// kept); otherwise one is set at the time picked, and none when the picker is cancelled. One
// save. Nothing when the item is gone.
void ToggleReminder(History &history, qint32 id, const QDateTime &now, const ReminderPicker &pick);
// The reminders of these items are done with: their flag cleared, saved once.
void DismissReminders(History &history, const QList<qint32> &ids);
// The reminders of these items fall due again at that time, saved once.
void SnoozeReminders(History &history, const QList<qint32> &ids, const QDateTime &until);
