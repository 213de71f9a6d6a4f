#pragma once

#include "GridColumns.h"

#include "formats/export/ExportTable.h"

#include <vector>

class GridModel;

// What a grid view shows, as a table to export: every item that passes its search and filters,
// in its order with every group open, in the given columns (those without a value, such as the
// content-type picture, are left out). Cells keep their types: numbers, dates, flags and texts.
ExportTable ExportTableOfView(const GridModel &view, const std::vector<const GridColumnSpec *> &columns);
