/*
 * Turns a tree of filter conditions into one callable test for item rows, and edits the part of
 * such a tree that belongs to one column. RowFilter compiles the tree once: a condition becomes a
 * test for text, dates or numbers, depending on its column, and a group joins the tests of its
 * parts. RowsPassing runs the result over the rows. The tests hold copies of their values, so a
 * changed tree or a new day needs a new RowFilter. The column functions share one rule: a column's
 * filter sits directly below a root joined by And.
 */
#include "GridFilter.h"

#include "CellValues.h"
#include "RelativeDates.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Indexed by the operator's value, so the order has to follow the enum, with InDateRange after the
// last text. A text left out would shift those behind it and leave a null pointer at the end.
const std::array<const char *, int(FilterOperator::InDateRange)> kOperatorTexts = {
    "equals",
    "does not equal",
    "is less than",
    "is less than or equal to",
    "is greater than",
    "is greater than or equal to",
    "like",
    "not like",
    "between",
    "not between",
    "is blank",
    "is not blank",
    "begins with",
    "does not begin with",
    "ends with",
    "does not end with",
    "contains",
    "does not contain",
};

bool onlyOnColumn(const FilterGroup &group, int column)
{
    // all_of is true for no elements, so without this an empty group would count as belonging to
    // whichever column is asked for.
    if (group.isEmpty())
        return false;
    return std::all_of(group.conditions.begin(), group.conditions.end(),
                       [column](const FilterCondition &c) { return c.column == column; })
           && std::all_of(group.groups.begin(), group.groups.end(),
                          [column](const FilterGroup &g) { return onlyOnColumn(g, column); });
}

// The "like" pattern that an operator of the begins/ends/contains family stands for.
QString patternFor(FilterOperator op, const QString &value)
{
    switch (op) {
    case FilterOperator::BeginsWith:
    // For "ab" the three families give "ab%", "%ab" and "%ab%".
    case FilterOperator::DoesNotBeginWith: return value + u'%';
    case FilterOperator::EndsWith:
    case FilterOperator::DoesNotEndWith: return u'%' + value;
    case FilterOperator::Contains:
    case FilterOperator::DoesNotContain: return u'%' + value + u'%';
    default: return value;
    }
}

bool isNegatedPattern(FilterOperator op)
{
    return op == FilterOperator::NotLike || op == FilterOperator::DoesNotBeginWith
           || op == FilterOperator::DoesNotEndWith || op == FilterOperator::DoesNotContain;
}

// Compares with `compare` (negative, 0, positive) for the ordering operators.
template<typename Compare>
bool ordered(FilterOperator op, Compare compare)
{
    switch (op) {
    case FilterOperator::Equal: return compare() == 0;
    case FilterOperator::NotEqual: return compare() != 0;
    case FilterOperator::Less: return compare() < 0;
    case FilterOperator::LessEqual: return compare() <= 0;
    case FilterOperator::Greater: return compare() > 0;
    // Takes GreaterEqual and whatever else arrives, so the other operators have to be handled
    // before the call.
    default: return compare() >= 0;
    }
}

bool isPattern(FilterOperator op)
{
    // Relies on the operators from BeginsWith on standing at the end of the enum. InDateRange
    // passes too, which is why date and number columns deal with it before they ask.
    return op == FilterOperator::Like || op == FilterOperator::NotLike || op >= FilterOperator::BeginsWith;
}

using Test = std::function<bool(const ItemRecord &)>;

// Conditions on a text; `text` gives the row's text of the column.
template<typename TextGetter>
Test textTest(FilterOperator op, const QString &value, const QString &value2, TextGetter text)
{
    if (op == FilterOperator::IsBlank || (op == FilterOperator::Equal && value.isEmpty()))
        return [text](const ItemRecord &r) { return text(r).isEmpty(); };
    if (op == FilterOperator::IsNotBlank || (op == FilterOperator::NotEqual && value.isEmpty()))
        return [text](const ItemRecord &r) { return !text(r).isEmpty(); };
    if (isPattern(op)) {
        // Built once here and copied into the test, not built anew for each row.
        const LikePattern pattern(patternFor(op, value));
        const bool negated = isNegatedPattern(op);
        return [text, pattern, negated](const ItemRecord &r) { return pattern.matches(text(r)) != negated; };
    }
    if (op == FilterOperator::Between || op == FilterOperator::NotBetween) {
        const bool negated = op == FilterOperator::NotBetween;
        return [text, value, value2, negated](const ItemRecord &r) {
            // The getters return a temporary, which the const reference keeps alive to the end of
            // the lambda.
            const QString &t = text(r);
            const bool inside = CompareFolded(t, value) >= 0 && CompareFolded(t, value2) <= 0;
            return inside != negated;
        };
    }
    return
        [text, value, op](const ItemRecord &r) { return ordered(op, [&] { return CompareFolded(text(r), value); }); };
}

// Conditions on a value that is never blank or blank only as a null date, compared as a number.
template<typename NumberGetter>
Test numberTest(FilterOperator op, double value, double value2, NumberGetter number)
{
    if (op == FilterOperator::Between || op == FilterOperator::NotBetween) {
        const bool negated = op == FilterOperator::NotBetween;
        return [=](const ItemRecord &r) {
            const double n = number(r);
            // With 1 to 3, the values 1, 2 and 3 pass Between and fail NotBetween.
            return (n >= value && n <= value2) != negated;
        };
    }
    return [=](const ItemRecord &r) {
        const double n = number(r);
        return ordered(op, [&] { return n < value ? -1 : (n > value ? 1 : 0); });
    };
}

qint64 dayStartMs(QDate day, qint64 openEnd)
{
    // A null day means that the range is open on this side.
    return day.isNull() ? openEnd : day.startOfDay().toMSecsSinceEpoch();
}

Test dateTest(ItemField field, const FilterCondition &c, QDate today)
{
    const auto isNull = [field](const ItemRecord &r) { return !DateOf(r, field).isValid(); };
    if (c.op == FilterOperator::IsBlank)
        return isNull;
    if (c.op == FilterOperator::IsNotBlank)
        return [isNull](const ItemRecord &r) { return !isNull(r); };
    // A double holds whole numbers exactly up to 2^53, far more than the milliseconds of
    // present-day dates.
    const auto ms = [field](const ItemRecord &r) { return double(DateOf(r, field).toMSecsSinceEpoch()); };
    if (c.op == FilterOperator::InDateRange) {
        // Worked out once from the given day, not for each row; the locale decides on which day a
        // week starts.
        const DaySpan span = DaysOf(DateRange(c.value.toInt()), today, QLocale().firstDayOfWeek());
        const qint64 start = dayStartMs(span.first, std::numeric_limits<qint64>::min());
        // The end is the start of the day after the last and is itself excluded: a span of 3 to 5
        // May stops just before 6 May begins.
        const qint64 end =
            dayStartMs(span.last.isNull() ? QDate() : span.last.addDays(1), std::numeric_limits<qint64>::max());
        return [field, start, end](const ItemRecord &r) {
            const QDateTime &moment = DateOf(r, field);
            if (!moment.isValid())
                return false;
            const qint64 at = moment.toMSecsSinceEpoch();
            return at >= start && at < end;
        };
    }
    // A missing date reads as an empty text here and is left to the pattern, unlike in the
    // comparisons below.
    if (isPattern(c.op)) {
        return textTest(c.op, c.value.toString(), c.value2.toString(),
                        [field](const ItemRecord &r) { return DateOf(r, field).toString(Qt::ISODate); });
    }
    const double value = double(c.value.toDateTime().toMSecsSinceEpoch());
    const double value2 = double(c.value2.toDateTime().toMSecsSinceEpoch());
    const Test compare = numberTest(c.op, value, value2, ms);
    // A missing date has no usable number, so it is rejected first, even for NotEqual and
    // NotBetween.
    return [isNull, compare](const ItemRecord &r) { return !isNull(r) && compare(r); };
}

} // namespace

QString FilterOperatorText(FilterOperator op)
{
    // InDateRange lies just past the end of the table and must not be used as an index.
    return op == FilterOperator::InDateRange ? QString() : QString::fromLatin1(kOperatorTexts[size_t(op)]);
}

void RemoveColumnFilter(FilterGroup &root, int column)
{
    // The parts of a root joined by OR belong together (a search), not to one column.
    if (root.join == FilterJoin::Or)
        return;
    std::erase_if(root.conditions, [column](const FilterCondition &c) { return c.column == column; });
    std::erase_if(root.groups, [column](const FilterGroup &g) { return onlyOnColumn(g, column); });
}

void SetColumnFilter(FilterGroup &root, int column, const FilterGroup &columnFilter)
{
    // RemoveColumnFilter leaves an Or root alone, so the old root first becomes one group under an
    // And root. Added to the Or itself, the column's filter would let more rows through instead of
    // fewer.
    if (root.join == FilterJoin::Or) {
        if (!root.isEmpty()) {
            FilterGroup search = std::move(root);
            root = FilterGroup();
            root.groups.push_back(std::move(search));
        }
        root.join = FilterJoin::And;
    }
    // Clearing first makes the new filter replace the old one, and an empty columnFilter simply
    // removes it. columnFilter must not refer into root, whose parts are erased here before it is
    // read.
    RemoveColumnFilter(root, column);
    // One condition needs no join and goes straight into the root; several stay together in a
    // group that keeps their own join.
    if (columnFilter.conditions.size() == 1 && columnFilter.groups.empty())
        root.conditions.push_back(columnFilter.conditions.front());
    else if (!columnFilter.isEmpty())
        root.groups.push_back(columnFilter);
}

FilterGroup ColumnFilterOf(const FilterGroup &root, int column)
{
    FilterGroup result;
    if (root.join == FilterJoin::Or)
        return result;
    // Looks for both forms that SetColumnFilter stores: loose conditions, and failing those the
    // first group wholly on the column.
    for (const FilterCondition &c : root.conditions) {
        if (c.column == column)
            result.conditions.push_back(c);
    }
    if (!result.isEmpty())
        return result;
    for (const FilterGroup &g : root.groups) {
        if (onlyOnColumn(g, column))
            return g;
    }
    return result;
}

std::vector<int> RowsPassing(const RowFilter *filter, const std::vector<ItemRecord> &rows)
{
    std::vector<int> passing;
    passing.reserve(rows.size());
    for (size_t row = 0; row < rows.size(); ++row) {
        // Without a filter each row passes; the result holds row numbers in ascending order.
        if (!filter || filter->accepts(rows[row]))
            passing.push_back(int(row));
    }
    return passing;
}

RowFilter::RowFilter(const FilterGroup &root, QDate today)
    : m_test(compile(root, today))
{
}

bool RowFilter::accepts(const ItemRecord &row) const
{
    return m_test(row);
}

RowFilter::Test RowFilter::compile(const FilterGroup &group, QDate today)
{
    std::vector<Test> parts;
    for (const FilterCondition &c : group.conditions)
        parts.push_back(compile(c, today));
    for (const FilterGroup &g : group.groups)
        parts.push_back(compile(g, today));
    // Needed because any_of over no parts is false, which would make an empty Or group reject each
    // row.
    if (parts.empty())
        return [](const ItemRecord &) { return true; };
    // With a single part And and Or agree, so the wrapping call is saved.
    if (parts.size() == 1)
        return parts.front();
    if (group.join == FilterJoin::Or)
        return [parts](const ItemRecord &r) {
            return std::any_of(parts.begin(), parts.end(), [&](const Test &t) { return t(r); });
        };
    return [parts](const ItemRecord &r) {
        return std::all_of(parts.begin(), parts.end(), [&](const Test &t) { return t(r); });
    };
}

RowFilter::Test RowFilter::compile(const FilterCondition &c, QDate today)
{
    const auto field = ItemField(c.column);
    if (IsTextField(field)) {
        return textTest(c.op, c.value.toString(), c.value2.toString(),
                        [field](const ItemRecord &r) { return TextOf(r, field); });
    }
    if (IsDateField(field))
        return dateTest(field, c, today);
    // A number is never blank and lies in no date range.
    if (c.op == FilterOperator::IsBlank || c.op == FilterOperator::InDateRange)
        return [](const ItemRecord &) { return false; };
    if (c.op == FilterOperator::IsNotBlank)
        return [](const ItemRecord &) { return true; };
    if (isPattern(c.op)) {
        return textTest(c.op, c.value.toString(), c.value2.toString(),
                        [field](const ItemRecord &r) { return QString::number(NumberOf(r, field)); });
    }
    // A value that cannot be read as a number converts to 0 and is compared as such.
    return numberTest(c.op, c.value.toDouble(), c.value2.toDouble(),
                      [field](const ItemRecord &r) { return NumberOf(r, field); });
}
