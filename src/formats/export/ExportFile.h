#pragma once

#include "ExportTable.h"

#include <QString>

#include <functional>

enum class ExportFormat { Xlsx, Xls, Text };

// Where an export goes and in what form, by the lower-cased extension of the chosen name:
// ".xlsx" and ".xls" are workbooks, anything else is text written under the extension ".txt".
struct ExportTarget
{
    ExportFormat format;
    QString path;
};
ExportTarget ExportTargetFor(const QString &chosenPath);

// Told the count of rows written so far, from time to time; false stops the export.
using ExportProgress = std::function<bool(qsizetype rowsWritten)>;

// Writes the table to the target: the header row on top of every sheet, the rows spread over as
// many sheets as the format needs. The file is written beside the target and takes its name only
// when it is whole, so a failure or a stop leaves the target as it was. False when the progress
// stopped it; throws StorageError when it fails.
bool ExportTableToFile(const ExportTable &table, const ExportTarget &target, const ExportProgress &progress = {});
