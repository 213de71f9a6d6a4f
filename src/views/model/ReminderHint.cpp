/*
 * Builds a one-line text from an item's reminder: the due moment in local time and the locale's
 * own formats, followed by the distance from now in minutes.
 */
#include "ReminderHint.h"

#include "NumberFormat.h"

#include "core/ReminderDue.h"
#include "core/Texts.h"
#include "core/items/ItemRecord.h"

#include <QRegularExpression>

namespace {

// The locale's long time format names the time zone too, which the hint leaves out.
QString longTimeFormat(const QLocale &locale)
{
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    // The space keeps the parts around a zone apart, and trimming drops it at the ends: "h:mm:ss
    // AP t" gives "h:mm:ss AP".
    return locale.timeFormat(QLocale::LongFormat).replace(zone, QStringLiteral(" ")).trimmed();
}

} // namespace

QString ReminderHint(const ItemRecord &item, const QDateTime &now, const QLocale &locale)
{
    if (item.withReminder != kReminderSet || IsZeroDate(item.reminderDate))
        return TranslateText(QStringLiteral("No reminder for this item"));
    const QDateTime when = item.reminderDate.toLocalTime();
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    // A reminder at local midnight shows its date alone.
    if (when.time() != QTime(0, 0))
        text += u' ' + locale.toString(when.time(), longTimeFormat(locale));
    // The sign is dropped: 90 seconds before or after now both give 90000 / 60000 = 1.5.
    const double minutes = double(qAbs(now.msecsTo(when))) / 60000.0;
    return text + QStringLiteral(" (") + FormatNumber(QStringLiteral(",0.00"), minutes) + u' '
           + TranslateText(QStringLiteral("minute(s) remaining")) + u')';
}
