#pragma once

#include <QDateTime>

#include <optional>

struct ItemRecord;

// WithReminder holds the scheduler's option bits; bit 2 (the value 4) is the reminder.
inline constexpr qint32 kReminderSet = 4;

// A ReminderDate on or before the zero date (1899-12-30) reads as empty.
bool IsZeroDate(const QDateTime &moment);
// When the item's reminder falls due: its ReminderDate, or its LastUsed when that is empty (the
// zero date when both are). None when the item carries no reminder.
std::optional<QDateTime> ReminderDue(const ItemRecord &item);
