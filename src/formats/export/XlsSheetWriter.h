#pragma once

#include "SheetWriter.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// An .xls workbook (BIFF8) of our own: one workbook stream with a shared string table, number,
// date, boolean and text cells, 65,536 rows a sheet. The workbook is built in memory and
// written in a compound file by finish().
class XlsSheetWriter : public SheetWriter
{
public:
    explicit XlsSheetWriter(const QString &path);

    qint64 rowsPerSheet() const override { return 65536; }
    void beginSheet() override;
    void writeRow(const QVariantList &cells) override;
    void finish() override;

private:
    struct Sheet
    {
        QByteArray cells; // its cell records
        quint32 rows = 0;
        quint16 columns = 0;
    };

    quint32 sharedString(const QString &text);
    QByteArray globals(const std::vector<quint32> &sheetOffsets) const;
    QByteArray sheetStream(const Sheet &sheet) const;
    QByteArray sharedStringRecords() const;

    QString m_path;
    std::vector<Sheet> m_sheets;
    QHash<QString, quint32> m_stringIndex;
    QStringList m_strings;
    quint32 m_stringUses = 0;
};
