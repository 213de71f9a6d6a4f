#pragma once

#include "SheetWriter.h"

#include <QByteArray>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An .xlsx workbook through libxlsxwriter, in its constant-memory mode: rows go to disk as they
// come. Texts stay texts (never formulas), numbers, dates and booleans keep their types.
class XlsxSheetWriter : public SheetWriter
{
public:
    explicit XlsxSheetWriter(const QString &path);
    ~XlsxSheetWriter() override;

    qint64 rowsPerSheet() const override { return 1048576; }
    void beginSheet() override;
    void writeRow(const QVariantList &cells) override;
    void finish() override;

private:
    void check(int error) const;

    QString m_path;
    QByteArray m_rowsFolder; // libxlsxwriter keeps the pointer
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_dateFormat = nullptr;
    unsigned m_row = 0;
};
