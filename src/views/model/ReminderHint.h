#pragma once

#include <QDateTime>
#include <QLocale>

struct ItemRecord;

// The reminder cell's hint: when the reminder falls due and how many minutes lie between now
// and then, either way ("12/18/26 10:00:00 (30.00 minute(s) remaining)").
QString ReminderHint(const ItemRecord &item, const QDateTime &now, const QLocale &locale = QLocale());
