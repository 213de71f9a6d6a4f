#pragma once

#include "GridFilter.h"
#include "GridModel.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The table view's layout as the user left it: columns, sort, grouping, filter and summaries.
// Columns are named by their component names, so a layout outlives changes of the model.

struct ColumnLayout
{
    QString name;
    int width = 0;
    bool visible = true;

    bool operator==(const ColumnLayout &) const = default;
};

enum class SummaryKind { Count, Sum };

struct FooterSummary
{
    int column; // a model column
    SummaryKind kind;
    QString format;

    bool operator==(const FooterSummary &) const = default;
};

struct GridLayout
{
    std::vector<ColumnLayout> columns; // in the order they are shown
    std::vector<ColumnSort> sorting;
    std::vector<ColumnSort> grouping;
    FilterGroup filter;
    bool filterActive = false;
    std::vector<FooterSummary> footerSummaries;
    QString groupSummaryFormat;

    bool operator==(const GridLayout &) const = default;
};

// Our own stored form of a layout (JSON text).
QByteArray WriteGridLayout(const GridLayout &layout);
// Throws StorageError when the bytes are not a layout. Columns it does not know are left out.
GridLayout ReadGridLayout(const QByteArray &bytes);

// The table view as designed: every column in its place and width, no sort, grouping or filter,
// the count of items under Caption and the sum of sizes under "Size (KB)".
GridLayout DesignedTableLayout();
