/*
 * Checks how dates are sorted into groups relative to a given day, and which span of days a date
 * filter covers. The groups do not overlap: a date gets one rank, which is turned into a range and
 * then into its text. The filter's ranges may overlap, and DaysOf returns their first and last
 * day. Today and the first day of the week are passed in, so the results do not depend on the
 * clock.
 */
#include "views/model/RelativeDates.h"

#include <QTest>

namespace {

QString groupOf(const RelativeDateGroups &groups, QDate day)
{
    // One minute before midnight shows that a group reaches to the end of its day. A negative rank
    // means no group and becomes an empty text.
    const int rank = groups.rankOf(QDateTime(day, QTime(23, 59)));
    return rank < 0 ? QString() : DateRangeText(RelativeDateGroups::rangeOfRank(rank));
}

} // namespace

class TestViewsRelativeDates : public QObject
{
    Q_OBJECT
private slots:
    // Each date falls into the newest group that holds it; weeks start on Monday here.
    void groupsRelativeToToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("group");
        // The week of this day runs from Monday 11 to Sunday 17 March, and the week before it from
        // 4 to 10 March. That leaves only 1 to 3 March for "This month".
        const QDate thursday(2024, 3, 14);
        QTest::newRow("today") << thursday << thursday << "Today";
        QTest::newRow("yesterday") << thursday << QDate(2024, 3, 13) << "Yesterday";
        QTest::newRow("this week") << thursday << QDate(2024, 3, 11) << "This week";
        QTest::newRow("last week") << thursday << QDate(2024, 3, 4) << "Last week";
        QTest::newRow("earlier this month") << thursday << QDate(2024, 3, 1) << "This month";
        QTest::newRow("last month") << thursday << QDate(2024, 2, 29) << "Last month";
        QTest::newRow("this year") << thursday << QDate(2024, 1, 31) << "This year";
        QTest::newRow("last year") << thursday << QDate(2023, 1, 1) << "Last year";
        QTest::newRow("older") << thursday << QDate(2022, 12, 31) << "Past";
        QTest::newRow("tomorrow") << thursday << QDate(2024, 3, 15) << "Tomorrow";
        // 16 March still lies in the current week, yet it counts as "Future": "This week" does not
        // take days after tomorrow.
        QTest::newRow("later") << thursday << QDate(2024, 3, 16) << "Future";
        // On a Monday, the day before is yesterday although it is in last week.
        QTest::newRow("monday: yesterday") << QDate(2024, 3, 4) << QDate(2024, 3, 3) << "Yesterday";
        QTest::newRow("monday: last week") << QDate(2024, 3, 4) << QDate(2024, 2, 26) << "Last week";
        // Last week reaching into last month counts as last week.
        QTest::newRow("week over the month") << QDate(2024, 3, 4) << QDate(2024, 2, 27) << "Last week";
        // 31 December is also in last week, last month and last year; the nearest group wins.
        QTest::newRow("new year's day: yesterday") << QDate(2024, 1, 1) << QDate(2023, 12, 31) << "Yesterday";
    }
    void groupsRelativeToToday()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, day);
        QFETCH(QString, group);
        QCOMPARE(groupOf(RelativeDateGroups(today, Qt::Monday), day), group);
    }

    void nullDateHasNoGroup() { QCOMPARE(RelativeDateGroups(QDate(2024, 3, 14), Qt::Monday).rankOf(QDateTime()), -1); }

    void rangesOfTheDateFilter_data()
    {
        QTest::addColumn<DateRange>("range");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Today is one of the seven days: 8 to 14 March.
        QTest::newRow("last 7 days") << DateRange::Last7Days << QDate(2024, 3, 8) << QDate(2024, 3, 14);
        QTest::newRow("this week") << DateRange::ThisWeek << QDate(2024, 3, 11) << QDate(2024, 3, 17);
        // Two whole weeks before the current one, so the span ends on Sunday 10 March and not
        // today.
        QTest::newRow("last two weeks") << DateRange::LastTwoWeeks << QDate(2024, 2, 26) << QDate(2024, 3, 10);
        QTest::newRow("last month (leap year)") << DateRange::LastMonth << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // A null first day leaves the span open at the start. The filter's range ends yesterday,
        // while the group named "Past" above takes only what is older than last year.
        QTest::newRow("past") << DateRange::Past << QDate() << QDate(2024, 3, 13);
    }
    void rangesOfTheDateFilter()
    {
        QFETCH(DateRange, range);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const DaySpan span = DaysOf(range, QDate(2024, 3, 14), Qt::Monday);
        QCOMPARE(span.first, first);
        QCOMPARE(span.last, last);
    }
};

QTEST_MAIN(TestViewsRelativeDates)
#include "tst_views_relative_dates.moc"
