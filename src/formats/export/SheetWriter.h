#pragma once

#include <QVariantList>

// Writes rows of typed cells (ExportTable) into one file, sheet by sheet. Failures throw
// StorageError.
class SheetWriter
{
public:
    virtual ~SheetWriter() = default;
    // The most rows one sheet holds, its header row included.
    virtual qint64 rowsPerSheet() const = 0;
    // Every row that follows goes on a new sheet.
    virtual void beginSheet() = 0;
    virtual void writeRow(const QVariantList &cells) = 0;
    // Completes the file; nothing is written after it.
    virtual void finish() = 0;
};
