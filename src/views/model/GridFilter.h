#pragma once

#include "LikePattern.h"

#include "core/items/ItemRecord.h"

#include <QDate>
#include <QVariant>

#include <functional>
#include <vector>

// The grid's filter: a root group of conditions on columns, joined by AND or OR, that may hold
// groups of its own. Texts compare without regard to case and an empty text counts as blank.

enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    NotLike,
    Between, // value .. value2, both included
    NotBetween,
    IsBlank,
    IsNotBlank,
    BeginsWith,
    DoesNotBeginWith,
    EndsWith,
    DoesNotEndWith,
    Contains,
    DoesNotContain,
    InDateRange, // value: a DateRange, relative to the day the filter is applied
};

// The English text of an operator ("does not contain"); InDateRange has none.
QString FilterOperatorText(FilterOperator op);

enum class FilterJoin { And, Or };

struct FilterCondition
{
    int column; // an ItemField
    FilterOperator op;
    QVariant value;
    QVariant value2;

    bool operator==(const FilterCondition &) const = default;
};

struct FilterGroup
{
    FilterJoin join = FilterJoin::And;
    std::vector<FilterCondition> conditions;
    std::vector<FilterGroup> groups;

    bool isEmpty() const { return conditions.empty() && groups.empty(); }
    bool operator==(const FilterGroup &) const = default;
};

// The column filter of a header drop-down: it replaces what the root held for that column. A root
// joined by OR (a search) becomes one part of a new AND root, so that both apply.
void SetColumnFilter(FilterGroup &root, int column, const FilterGroup &columnFilter);
void RemoveColumnFilter(FilterGroup &root, int column);
// What the root holds for this column alone at its top level; empty when nothing.
FilterGroup ColumnFilterOf(const FilterGroup &root, int column);

// A filter ready to test rows: patterns compiled and relative date ranges fixed for `today`.
class RowFilter
{
public:
    RowFilter(const FilterGroup &root, QDate today);

    bool accepts(const ItemRecord &row) const;

private:
    using Test = std::function<bool(const ItemRecord &)>;
    static Test compile(const FilterGroup &group, QDate today);
    static Test compile(const FilterCondition &condition, QDate today);

    Test m_test;
};

// The indexes of the rows a filter lets through (all without one), in their order.
std::vector<int> RowsPassing(const RowFilter *filter, const std::vector<ItemRecord> &rows);
