#pragma once

#include <QDateTime>

#include <vector>

// The date ranges of the grid's date filter, relative to today, in the library's order.
enum class DateRange {
    Yesterday,
    Today,
    Tomorrow,
    Last30Days,
    Last14Days,
    Last7Days,
    Next7Days,
    Next14Days,
    Next30Days,
    LastTwoWeeks,
    LastWeek,
    ThisWeek,
    NextWeek,
    NextTwoWeeks,
    LastMonth,
    ThisMonth,
    NextMonth,
    LastYear,
    ThisYear,
    NextYear,
    Past,
    Future,
};
inline constexpr int kDateRangeCount = int(DateRange::Future) + 1;

// The English text of a range ("Last 7 days"); translated where it is shown.
QString DateRangeText(DateRange range);
bool PointsIntoFuture(DateRange range);

// Days from `first` to `last`, both included; a null end is open.
struct DaySpan
{
    QDate first;
    QDate last;

    bool contains(QDate day) const { return (first.isNull() || day >= first) && (last.isNull() || day <= last); }
};

DaySpan DaysOf(DateRange range, QDate today, Qt::DayOfWeek firstDayOfWeek);

// The groups of a date column grouped relative to today: each date falls into the newest of
// Future, Tomorrow, Today, Yesterday, This week, Last week, This month, Last month, This year,
// Last year and Past that holds it. The rank orders the groups from the oldest (0) up.
class RelativeDateGroups
{
public:
    RelativeDateGroups(QDate today, Qt::DayOfWeek firstDayOfWeek);

    // -1 for a null date.
    int rankOf(const QDateTime &moment) const;
    static DateRange rangeOfRank(int rank);

private:
    struct Boundary
    {
        qint64 startMs;
        int rank;
    };
    std::vector<Boundary> m_newestFirst;
};
