#pragma once

#include "SheetWriter.h"

#include <QFile>

// UTF-8 text, one line per row, cells between tabs. A cell holding a tab, a quote or a line
// break is quoted, its quotes doubled, so that it reads back whole. A text a spreadsheet would
// take for a formula (it begins with =, +, - or @) is marked as text with a leading apostrophe.
class TextSheetWriter : public SheetWriter
{
public:
    explicit TextSheetWriter(const QString &path);

    // One sheet only: the header row comes once.
    qint64 rowsPerSheet() const override { return std::numeric_limits<qint64>::max(); }
    void beginSheet() override {}
    void writeRow(const QVariantList &cells) override;
    void finish() override;

private:
    void fail() const;

    QFile m_file;
    QByteArray m_line;
};
