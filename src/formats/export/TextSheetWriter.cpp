/*
 * Writes a table as tab-separated text, straight to the file row by row. Each cell is turned into
 * text by its kind, and text cells are also cut, marked and quoted as needed. The constructor
 * opens the file, and any failure throws StorageError through fail().
 */
#include "TextSheetWriter.h"

#include "SheetCells.h"

#include "files/StorageError.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

namespace {

bool readsAsFormula(const QString &text)
{
    return !text.isEmpty() && QStringView(u"=+-@").contains(text.front());
}

QString textCell(const QString &value)
{
    QString text = FitCellText(value);
    // The mark comes before the quoting so that it lands inside the quotes: =a"b ends up as
    // "'=a""b".
    if (readsAsFormula(text))
        text.prepend(u'\'');
    if (text.contains(u'\t') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

QString cellText(const QVariant &cell)
{
    switch (KindOf(cell)) {
    case CellKind::Empty: return {};
    case CellKind::Text: return textCell(cell.toString());
    case CellKind::Number:
        // The C locale keeps the decimal point whatever the user's settings. Numbers bypass
        // textCell(), so -5 gets no apostrophe.
        return cell.typeId() == QMetaType::Double ? QLocale::c().toString(cell.toDouble(), 'g', 15) : cell.toString();
    case CellKind::Date: return cell.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case CellKind::Boolean: return cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    return {};
}

} // namespace

TextSheetWriter::TextSheetWriter(const QString &path)
    : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail();
}

void TextSheetWriter::fail() const
{
    throw StorageError(
        QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
}

void TextSheetWriter::writeRow(const QVariantList &cells)
{
    // One buffer serves all rows, so it must be emptied first.
    m_line.clear();
    for (qsizetype column = 0; column < cells.size(); ++column) {
        if (column > 0)
            m_line += '\t';
        m_line += cellText(cells[column]).toUtf8();
    }
    m_line += "\r\n";
    if (m_file.write(m_line) != m_line.size())
        fail();
}

void TextSheetWriter::finish()
{
    // A full disk may show only when buffered data is written out, so both the flush and the close
    // are checked.
    if (!m_file.flush())
        fail();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail();
}
