#pragma once

#include <QStringList>
#include <QVariantList>

#include <vector>

// A table to export: a header row and rows of typed cells. A cell is a QString, a bool, a number
// (int, qint64 or double), a QDateTime, or null for an empty cell.
struct ExportTable
{
    QStringList headers;
    std::vector<QVariantList> rows;
};
