/*
 * Streams rows of typed cells into an .xlsx workbook through libxlsxwriter. The constructor opens
 * the workbook, beginSheet() sets the sheet and row that writeRow() depends on and so must come
 * first, and finish() closes the workbook and reports a failure to do so. Error codes from the
 * cell calls and from finish() go through check(), which throws StorageError.
 */
#include "XlsxSheetWriter.h"

#include "SheetCells.h"

#include "files/StorageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

XlsxSheetWriter::XlsxSheetWriter(const QString &path)
    : m_path(path),
      // The rows wait in a temporary file beside the target rather than in memory.
      m_rowsFolder(QFile::encodeName(QFileInfo(path).absolutePath()))
{
    lxw_workbook_options options{};
    // In this mode the library needs rows in ascending order, which holds because m_row is only
    // counted up within a sheet.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_rowsFolder.data();
    m_workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!m_workbook)
        throw StorageError(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(path)));
    m_dateFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_dateFormat, kSheetDateFormat);
}

XlsxSheetWriter::~XlsxSheetWriter()
{
    // Null after finish(), so this closes a workbook that was left unfinished. The result is
    // dropped because a destructor must not throw.
    if (m_workbook)
        workbook_close(m_workbook);
}

void XlsxSheetWriter::check(int error) const
{
    if (error != LXW_NO_ERROR)
        throw StorageError(
            QStringLiteral("Cannot write %1: %2")
                .arg(QDir::toNativeSeparators(m_path), QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void XlsxSheetWriter::beginSheet()
{
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet)
        throw StorageError(QStringLiteral("Cannot add a sheet to %1").arg(QDir::toNativeSeparators(m_path)));
    m_row = 0;
}

void XlsxSheetWriter::writeRow(const QVariantList &cells)
{
    for (int column = 0; column < cells.size(); ++column) {
        const QVariant &cell = cells[column];
        switch (KindOf(cell)) {
        // Nothing is written, but the column still counts: the third cell stays in the third
        // column.
        case CellKind::Empty: break;
        case CellKind::Text:
            check(worksheet_write_string(m_sheet, m_row, column, FitCellText(cell.toString()).toUtf8().constData(),
                                         nullptr));
            break;
        case CellKind::Number: check(worksheet_write_number(m_sheet, m_row, column, cell.toDouble(), nullptr)); break;
        case CellKind::Date:
            check(worksheet_write_number(m_sheet, m_row, column, SheetDateNumber(cell.toDateTime()), m_dateFormat));
            break;
        case CellKind::Boolean: check(worksheet_write_boolean(m_sheet, m_row, column, cell.toBool(), nullptr)); break;
        }
    }
    ++m_row;
}

void XlsxSheetWriter::finish()
{
    // The member is cleared before the result is checked: workbook_close() frees the workbook even
    // when it fails, and the destructor would otherwise close it again.
    lxw_workbook *workbook = std::exchange(m_workbook, nullptr);
    check(workbook_close(workbook));
}
