/*
 * Exports a table by way of a temporary file beside the target. The chosen name decides the
 * format, the format picks a SheetWriter, and the rows pass through that writer sheet by sheet.
 * Once the writer has finished and been destroyed, the file is renamed to the target. A stop or an
 * exception before that removes the temporary file instead.
 */
#include "ExportFile.h"

#include "TextSheetWriter.h"
#include "XlsSheetWriter.h"
#include "XlsxSheetWriter.h"

#include "files/StorageError.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr qsizetype kRowsBetweenProgress = 1000;

std::unique_ptr<SheetWriter> writerFor(ExportFormat format, const QString &path)
{
    switch (format) {
    case ExportFormat::Xlsx: return std::make_unique<XlsxSheetWriter>(path);
    case ExportFormat::Xls: return std::make_unique<XlsSheetWriter>(path);
    case ExportFormat::Text: return std::make_unique<TextSheetWriter>(path);
    }
    return {};
}

// A name beside the target that no other file has, kept by an empty file.
QString reserveNameBeside(const QString &target)
{
    const QFileInfo info(target);
    // The same folder keeps the later rename within one file system.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // The file must outlive this object to hold the name; from here on the caller has to rename or
    // remove it.
    file.setAutoRemove(false);
    if (!file.open())
        throw StorageError(
            QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), file.errorString()));
    return file.fileName();
}

void writeRows(SheetWriter &writer, const ExportTable &table, const ExportProgress &progress, bool &stopped)
{
    // One row of each sheet goes to the header. With a limit of 100, a sheet takes 99 table rows,
    // and row 99, counted from 0, opens the second sheet.
    const qint64 rowsPerSheet = writer.rowsPerSheet() - 1;
    for (size_t row = 0; row < table.rows.size(); ++row) {
        if (row % size_t(rowsPerSheet) == 0) {
            writer.beginSheet();
            writer.writeRow(QVariantList(table.headers.begin(), table.headers.end()));
        }
        writer.writeRow(table.rows[row]);
        // Asked after rows 1000, 2000 and so on, so a shorter table is written without a call.
        if (progress && (row + 1) % kRowsBetweenProgress == 0 && !progress(qsizetype(row + 1))) {
            stopped = true;
            return;
        }
    }
    // The loop opens a sheet only when it meets a row; an empty table still gets its header.
    if (table.rows.empty()) {
        writer.beginSheet();
        writer.writeRow(QVariantList(table.headers.begin(), table.headers.end()));
    }
}

} // namespace

ExportTarget ExportTargetFor(const QString &chosenPath)
{
    const QFileInfo info(chosenPath);
    const QString extension = info.suffix().toLower();
    if (extension == u"xlsx")
        return {ExportFormat::Xlsx, chosenPath};
    if (extension == u"xls")
        return {ExportFormat::Xls, chosenPath};
    // "data.v1.csv" becomes "data.v1.txt": only the last extension is replaced.
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return {ExportFormat::Text, info.dir().filePath(base + QStringLiteral(".txt"))};
}

bool ExportTableToFile(const ExportTable &table, const ExportTarget &target, const ExportProgress &progress)
{
    const QString temporary = reserveNameBeside(target.path);
    auto removeTemporary = qScopeGuard([&] { QFile::remove(temporary); });
    bool stopped = false;
    {
        // The inner block ends the writer's life before the rename, and on a stop before the
        // temporary file is removed.
        std::unique_ptr<SheetWriter> writer = writerFor(target.format, temporary);
        writeRows(*writer, table, progress, stopped);
        if (stopped)
            return false;
        writer->finish();
    }
    // On POSIX systems this replaces an existing target in one step, whereas QFile::rename refuses
    // a name that is taken.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target.path).constData()) != 0)
        throw StorageError(QStringLiteral("Cannot write %1: %2")
                               .arg(QDir::toNativeSeparators(target.path), QString::fromLocal8Bit(strerror(errno))));
    removeTemporary.dismiss();
    return true;
}
