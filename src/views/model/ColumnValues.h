#pragma once

#include "GridFilter.h"

#include <QString>
#include <QVariant>
#include <vector>

class ItemTableModel;

// The distinct values of a column as its filter lists them: texts and numbers as shown, flags as
// "Yes" and "No", dates as days.
struct ColumnValue
{
    QString text;
    QVariant value; // the field's value; a QDate for a date column
};

std::vector<ColumnValue> DistinctColumnValues(const ItemTableModel &model, int column);

// The filter that keeps the rows holding this value (a whole day for a date column).
FilterGroup FilterForValue(int column, const QVariant &value);
// The condition "column op value" as the custom filter builds it: on a date column a day counts
// whole (equals a day is any time on that day).
FilterCondition ConditionForValue(int column, FilterOperator op, const QVariant &value);
