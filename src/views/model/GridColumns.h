#pragma once

#include "ItemTableModel.h"

#include <QString>

#include <vector>

// How the grid views show the model's columns: the table view's columns and the card view's rows
// as designed, in their order.

enum ColumnOption : unsigned {
    HiddenByDefault = 1 << 0,
    NotInChooser = 1 << 1, // never offered to be shown
    NoFiltering = 1 << 2,
    NotGroupable = 1 << 3,
    NoCaptionShown = 1 << 4,
    FixedWidth = 1 << 5, // the user cannot resize it
    Centred = 1 << 6,
    Editable = 1 << 7,
    BeginsLayer = 1 << 8, // card rows: starts a new layer of the card
    TwoLinesHigh = 1 << 9,
    FitsContent = 1 << 10, // numbers and dates: never narrower than what the rows show
};

struct GridColumnSpec
{
    QString name;    // the component name, e.g. "cxGrid1DBTableView1Caption"
    int modelColumn; // an ItemField or ItemTableModel::kImageColumn
    QString caption; // English; translated where it is shown
    int width;       // as designed; with FitsContent, wider when the rows need it
    int minWidth;
    unsigned options;

    bool has(ColumnOption option) const { return (options & option) != 0; }
};

const std::vector<GridColumnSpec> &TableViewColumns();
const std::vector<GridColumnSpec> &CardViewRows();

// The description of the column that shows this model column, or null.
const GridColumnSpec *FindColumn(const std::vector<GridColumnSpec> &columns, int modelColumn);
const GridColumnSpec *FindColumn(const std::vector<GridColumnSpec> &columns, const QString &name);
