#pragma once

#include "GridFilter.h"

#include <QString>
#include <QVariant>

#include <vector>

class ItemTableModel;

// The distinct values of a column as its filter lists them: texts and numbers as shown (numbers
// shown alike, such as sizes rounded to two places, once), flags as "Yes" and "No", dates as days.
struct ColumnValue
{
    QString text;
    QVariant value;   // the field's value; a QDate for a date column; the lowest of numbers shown alike
    QVariant highest; // the highest of numbers shown alike; null for a single value
};

std::vector<ColumnValue> DistinctColumnValues(const ItemTableModel &model, int column);

// The filter that keeps the rows showing this value (a whole day for a date column, every number
// shown alike).
FilterGroup FilterForValue(int column, const ColumnValue &value);
// The condition "column op value" for a value as the filter lists it: one that stands for
// numbers shown alike counts as all of them.
FilterCondition ConditionForShownValue(int column, FilterOperator op, const ColumnValue &value);
// The condition "column op value" as the custom filter builds it: on a date column a day counts
// whole (equals a day is any time on that day).
FilterCondition ConditionForValue(int column, FilterOperator op, const QVariant &value);
