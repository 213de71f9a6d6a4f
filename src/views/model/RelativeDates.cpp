/*
 * Works out calendar spans and date groups from a given day and first weekday. DaysOf gives the
 * days of one range, and these ranges may overlap. RelativeDateGroups instead splits time into
 * groups without overlap: its constructor turns their first days into a list of start times,
 * newest first, and rankOf walks that list to the first start that is not after the moment.
 * rangeOfRank leads from a rank back to the range that names the group.
 */
#include "RelativeDates.h"

#include <array>
#include <limits>

namespace {

// Indexed by the value of DateRange, so the order here has to follow the enum.
const std::array<const char *, kDateRangeCount> kTexts = {
    "Yesterday",   "Today",          "Tomorrow",     "Last 30 days",   "Last 14 days", "Last 7 days",
    "Next 7 days", "Next 14 days",   "Next 30 days", "Last two weeks", "Last week",    "This week",
    "Next week",   "Next two weeks", "Last month",   "This month",     "Next month",   "Last year",
    "This year",   "Next year",      "Past",         "Future",
};

// The relative groups from the oldest to the newest.
constexpr std::array<DateRange, 11> kGroupRanges = {
    DateRange::Past,      DateRange::LastYear, DateRange::ThisYear, DateRange::LastMonth,
    DateRange::ThisMonth, DateRange::LastWeek, DateRange::ThisWeek, DateRange::Yesterday,
    DateRange::Today,     DateRange::Tomorrow, DateRange::Future,
};

QDate weekStart(QDate day, Qt::DayOfWeek firstDayOfWeek)
{
    // Adding 7 keeps the remainder from going negative: for a Wednesday (3) in weeks that start on
    // Sunday (7), (3 - 7 + 7) % 7 goes back 3 days.
    return day.addDays(-((day.dayOfWeek() - int(firstDayOfWeek) + 7) % 7));
}

QDate monthStart(QDate day)
{
    return {day.year(), day.month(), 1};
}

} // namespace

QString DateRangeText(DateRange range)
{
    return QString::fromLatin1(kTexts[size_t(range)]);
}

bool PointsIntoFuture(DateRange range)
{
    switch (range) {
    case DateRange::Tomorrow:
    case DateRange::Next7Days:
    case DateRange::Next14Days:
    case DateRange::Next30Days:
    case DateRange::NextWeek:
    case DateRange::NextTwoWeeks:
    case DateRange::NextMonth:
    case DateRange::NextYear:
    case DateRange::Future: return true;
    default: return false;
    }
}

DaySpan DaysOf(DateRange range, QDate today, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate week = weekStart(today, firstDayOfWeek);
    const QDate month = monthStart(today);
    const QDate year(today.year(), 1, 1);
    switch (range) {
    case DateRange::Yesterday: return {today.addDays(-1), today.addDays(-1)};
    case DateRange::Today: return {today, today};
    case DateRange::Tomorrow: return {today.addDays(1), today.addDays(1)};
    // Today counts as one of the 30 days, hence 29 back; the "Next" day ranges begin tomorrow and
    // leave today out.
    case DateRange::Last30Days: return {today.addDays(-29), today};
    case DateRange::Last14Days: return {today.addDays(-13), today};
    case DateRange::Last7Days: return {today.addDays(-6), today};
    case DateRange::Next7Days: return {today.addDays(1), today.addDays(7)};
    case DateRange::Next14Days: return {today.addDays(1), today.addDays(14)};
    case DateRange::Next30Days: return {today.addDays(1), today.addDays(30)};
    // Two whole calendar weeks before the current one, unlike Last14Days, which ends today.
    case DateRange::LastTwoWeeks: return {week.addDays(-14), week.addDays(-1)};
    case DateRange::LastWeek: return {week.addDays(-7), week.addDays(-1)};
    case DateRange::ThisWeek: return {week, week.addDays(6)};
    case DateRange::NextWeek: return {week.addDays(7), week.addDays(13)};
    case DateRange::NextTwoWeeks: return {week.addDays(7), week.addDays(20)};
    case DateRange::LastMonth: return {month.addMonths(-1), month.addDays(-1)};
    // One day before the first of the next month is the last day of this one, whatever its length.
    case DateRange::ThisMonth: return {month, month.addMonths(1).addDays(-1)};
    case DateRange::NextMonth: return {month.addMonths(1), month.addMonths(2).addDays(-1)};
    case DateRange::LastYear: return {year.addYears(-1), year.addDays(-1)};
    case DateRange::ThisYear: return {year, year.addYears(1).addDays(-1)};
    case DateRange::NextYear: return {year.addYears(1), year.addYears(2).addDays(-1)};
    // The null first day leaves the span open towards the past.
    case DateRange::Past: return {{}, today.addDays(-1)};
    case DateRange::Future: return {today.addDays(1), {}};
    }
    return {};
}

RelativeDateGroups::RelativeDateGroups(QDate today, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate week = weekStart(today, firstDayOfWeek);
    const QDate month = monthStart(today);
    // Entry i is the first day of the group with rank i + 1; rank 0, Past, has no start. The order
    // has to match kGroupRanges.
    const std::array<QDate, kGroupRanges.size() - 1> starts = {
        QDate(today.year() - 1, 1, 1),
        QDate(today.year(), 1, 1),
        month.addMonths(-1),
        month,
        week.addDays(-7),
        week,
        today.addDays(-1),
        today,
        today.addDays(1),
        today.addDays(2),
    };
    // Newest first; a group whose start is not before the next newer one's is empty.
    qint64 newer = std::numeric_limits<qint64>::max();
    for (int rank = int(starts.size()); rank >= 1; --rank) {
        // Days begin at local midnight; as milliseconds since the epoch they compare with moments
        // of any time zone.
        const qint64 start = starts[size_t(rank - 1)].startOfDay().toMSecsSinceEpoch();
        // On a Monday that starts the week, this week begins today, after yesterday's start, so
        // rank 6 is left out and rankOf never returns it.
        if (start < newer) {
            m_newestFirst.push_back({start, rank});
            newer = start;
        }
    }
    // The lowest possible start catches every moment older than last year as Past.
    m_newestFirst.push_back({std::numeric_limits<qint64>::min(), 0});
}

int RelativeDateGroups::rankOf(const QDateTime &moment) const
{
    if (!moment.isValid())
        return -1;
    const qint64 ms = moment.toMSecsSinceEpoch();
    // The starts fall from entry to entry, so the first one reached belongs to the newest group
    // holding the moment.
    for (const Boundary &boundary : m_newestFirst) {
        if (ms >= boundary.startMs)
            return boundary.rank;
    }
    return 0;
}

DateRange RelativeDateGroups::rangeOfRank(int rank)
{
    // Takes ranks 0 to 10; the -1 that rankOf gives for a null date has no range and must be
    // handled before.
    return kGroupRanges[size_t(rank)];
}
