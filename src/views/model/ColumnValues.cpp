/*
 * Turns a column's contents into the entries of a filter list, and a chosen entry back into filter
 * conditions. DistinctColumnValues gives an entry the text to show and the raw value to compare
 * with; numbers that look alike share one entry with their lowest and highest. FilterForValue goes
 * through ConditionForShownValue, which widens the comparison to that range or, for a single
 * value, leaves it to ConditionForValue, where a day becomes its first and last millisecond.
 */
#include "ColumnValues.h"

#include "BidiControls.h"
#include "CellValues.h"
#include "ItemTableModel.h"

#include "core/Texts.h"
#include "core/items/ItemTable.h"

#include <QLocale>

#include <algorithm>
#include <map>
#include <set>

namespace {

QString yesNo(bool yes)
{
    return TranslateText(yes ? QStringLiteral("Yes") : QStringLiteral("No"));
}

QDateTime dayStart(const QVariant &day)
{
    return day.toDate().startOfDay();
}

QDateTime dayEnd(const QVariant &day)
{
    // Going back from the next day's start stays right on days of 23 or 25 hours.
    return day.toDate().addDays(1).startOfDay().addMSecs(-1);
}

} // namespace

std::vector<ColumnValue> DistinctColumnValues(const ItemTableModel &model, int column)
{
    const ItemTable &table = model.table();
    const auto field = ItemField(column);
    std::vector<ColumnValue> values;
    if (IsTextField(field)) {
        // The set tells case apart, so "Apple" and "apple" both stay, and the stable sort below
        // keeps them in the set's order.
        std::set<QString> texts;
        for (const ItemRecord &row : table.rows()) {
            if (!TextOf(row, field).isEmpty())
                texts.insert(TextOf(row, field));
        }
        for (const QString &text : texts)
            values.push_back({WithBidiControlsShown(text), text, {}});
        std::stable_sort(values.begin(), values.end(), [](const ColumnValue &a, const ColumnValue &b) {
            return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
        });
    } else if (IsDateField(field)) {
        std::set<QDate> days;
        for (const ItemRecord &row : table.rows()) {
            // The day is taken in local time, as dayStart and dayEnd do when they turn it back
            // into moments.
            if (DateOf(row, field).isValid())
                days.insert(DateOf(row, field).toLocalTime().date());
        }
        const QLocale locale;
        for (const QDate &day : days)
            values.push_back({locale.toString(day, QLocale::ShortFormat), day, {}});
    } else if (field == ItemField::Protected || field == ItemField::Favorite || field == ItemField::WithReminder) {
        std::set<double> flags;
        for (const ItemRecord &row : table.rows())
            flags.insert(NumberOf(row, field));
        for (double flag : flags)
            values.push_back({yesNo(field == ItemField::WithReminder ? flag == 4 : flag != 0), flag, {}});
    } else {
        std::map<double, int> numbers; // value -> a row that holds it
        for (int row = 0; row < table.rowCount(); ++row)
            numbers.emplace(NumberOf(table.row(row), field), row);
        // In ascending order, numbers shown alike (rounded) follow one another.
        for (const auto &[number, row] : numbers) {
            const QString text = model.displayText(table.row(row), column);
            // If 1.231 and 1.234 both show as 1.23, the first makes the entry and the second
            // becomes its highest.
            if (!values.empty() && values.back().text == text)
                values.back().highest = number;
            else
                values.push_back({text, number, {}});
        }
    }
    return values;
}

FilterCondition ConditionForValue(int column, FilterOperator op, const QVariant &value)
{
    // A value that is not a QDate, such as an exact moment, is compared as given.
    if (!IsDateField(ItemField(column)) || value.typeId() != QMetaType::QDate)
        return {column, op, value, {}};
    switch (op) {
    case FilterOperator::Equal: return {column, FilterOperator::Between, dayStart(value), dayEnd(value)};
    case FilterOperator::NotEqual: return {column, FilterOperator::NotBetween, dayStart(value), dayEnd(value)};
    // These two draw the line at the day's start, the next two at its end, so that the day is
    // never split.
    case FilterOperator::Less:
    case FilterOperator::GreaterEqual: return {column, op, dayStart(value), {}};
    case FilterOperator::LessEqual:
    case FilterOperator::Greater: return {column, op, dayEnd(value), {}};
    // Date patterns are matched against ISO text, so the day is given in that form.
    default: return {column, op, value.toDate().toString(Qt::ISODate), {}};
    }
}

FilterCondition ConditionForShownValue(int column, FilterOperator op, const ColumnValue &value)
{
    if (!value.highest.isValid())
        return ConditionForValue(column, op, value.value);
    switch (op) {
    case FilterOperator::Equal: return {column, FilterOperator::Between, value.value, value.highest};
    case FilterOperator::NotEqual: return {column, FilterOperator::NotBetween, value.value, value.highest};
    // With 1.231 to 1.234 shown alike, these two compare with 1.234, while Less and GreaterEqual
    // compare with 1.231.
    case FilterOperator::LessEqual:
    case FilterOperator::Greater: return {column, op, value.highest, {}};
    default: return {column, op, value.value, {}};
    }
}

FilterGroup FilterForValue(int column, const ColumnValue &value)
{
    FilterGroup group;
    group.conditions.push_back(ConditionForShownValue(column, FilterOperator::Equal, value));
    return group;
}
