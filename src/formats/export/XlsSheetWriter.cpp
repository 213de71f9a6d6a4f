/*
 * Builds an .xls workbook (BIFF8 records) in memory and writes it out in finish(). Rows become
 * cell records of the newest sheet, while texts go into one table shared by all sheets and cells
 * hold their index in it. finish() then joins the globals, which contain that table and the place
 * of each sheet, with the sheets themselves, and passes the result to WriteCompoundFile().
 * beginSheet() must come before the first writeRow(), and finish() comes last.
 */
#include "XlsSheetWriter.h"

#include "CompoundFile.h"
#include "SheetCells.h"

#include <QtEndian>

namespace {

// Record types.
constexpr quint16 kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kDateMode = 0x0022,
                  kFont = 0x0031, kFormat = 0x041E, kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kSst = 0x00FC,
                  kContinue = 0x003C, kDimensions = 0x0200, kWindow2 = 0x023E, kNumber = 0x0203, kBoolErr = 0x0205,
                  kLabelSst = 0x00FD;
constexpr qsizetype kMostRecordBytes = 8224;
// Ties the FORMAT record to the date cell format; globals() writes it into both.
constexpr quint16 kDateFormatIndex = 164;
// Cell formats: 0-14 are the style formats every workbook has, 15 the default cell, 16 dates.
constexpr quint16 kCellXf = 15, kDateXf = 16;
// A workbook stream shorter than this would go into the compound file's mini stream.
constexpr qsizetype kLeastWorkbookBytes = 4096;

// Builds a record body field by field in little-endian order. The appenders return the object, so
// a body reads as one chain, and the order of the calls is the layout on disk.
class Bytes
{
public:
    Bytes &u8(quint8 v)
    {
        data += char(v);
        return *this;
    }
    Bytes &u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
        return *this;
    }
    Bytes &u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        data.append(b, 8);
        return *this;
    }
    // Characters compressed to one byte each when they all fit one, else UTF-16.
    Bytes &chars(QStringView text, bool wide)
    {
        // Without wide the high byte is lost, so callers either ask needsWide() first or pass
        // plain ASCII.
        for (QChar c : text)
            wide ? u16(c.unicode()) : u8(quint8(c.unicode()));
        return *this;
    }
    QByteArray data;
};

bool needsWide(QStringView text)
{
    // "é" (0xE9) still fits one byte; a single "€" (0x20AC) makes the whole text wide.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

void appendRecord(QByteArray &stream, quint16 type, const QByteArray &body)
{
    Bytes head;
    // The size field does not count these four bytes. An empty body, as for kEof, is valid and
    // gives size 0.
    head.u16(type).u16(quint16(body.size()));
    stream += head.data + body;
}

// The kind tells what the records up to the next kEof describe: globals() passes 0x0005,
// sheetStream() 0x0010.
QByteArray bof(quint16 kind)
{
    return Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06).data;
}

QByteArray font()
{
    const QString name = QStringLiteral("Arial");
    return Bytes()
        .u16(200)
        .u16(0)
        .u16(0x7FFF)
        .u16(400)
        .u16(0)
        .u8(0)
        .u8(0)
        .u8(0)
        .u8(0)
        .u8(quint8(name.size()))
        .u8(0)
        .chars(name, false)
        .data;
}

QByteArray xf(quint16 format, bool style)
{
    // Style formats have no parent; cell formats take their number format as their own.
    const quint16 kind = style ? 0xFFF5 : 0x0001;
    const quint8 ownAttributes = style ? 0x00 : (format ? 0x04 : 0x00);
    return Bytes().u16(0).u16(format).u16(kind).u8(0x20).u8(0).u8(0).u8(ownAttributes).u32(0).u32(0).u16(0x20C0).data;
}

QByteArray cellHead(quint32 row, int column, quint16 xfIndex)
{
    // Row and column are 16-bit fields counted from 0, so larger values would wrap round. The
    // caller keeps the rows in range by starting a new sheet according to rowsPerSheet().
    return Bytes().u16(quint16(row)).u16(quint16(column)).u16(xfIndex).data;
}

} // namespace

XlsSheetWriter::XlsSheetWriter(const QString &path)
    : m_path(path)
{
}

void XlsSheetWriter::beginSheet()
{
    m_sheets.emplace_back();
}

quint32 XlsSheetWriter::sharedString(const QString &text)
{
    // Counts repeats too, because the table's header states both totals: "a", "b", "a" makes 3
    // uses of 2 strings, with indexes 0, 1, 0.
    ++m_stringUses;
    const auto found = m_stringIndex.constFind(text);
    if (found != m_stringIndex.constEnd())
        return *found;
    const auto index = quint32(m_strings.size());
    m_strings.append(text);
    m_stringIndex.insert(text, index);
    return index;
}

void XlsSheetWriter::writeRow(const QVariantList &cells)
{
    // Needs at least one sheet; back() on an empty vector is undefined.
    Sheet &sheet = m_sheets.back();
    for (int column = 0; column < cells.size(); ++column) {
        const QVariant &cell = cells[column];
        switch (KindOf(cell)) {
        // No record is written, but the column number still moves on, so later cells keep their
        // place.
        case CellKind::Empty: break;
        case CellKind::Text:
            // The text is cut before it enters the table, so its length fits the 16-bit field
            // there, and equal cut texts share one entry.
            appendRecord(sheet.cells, kLabelSst,
                         cellHead(sheet.rows, column, kCellXf)
                             + Bytes().u32(sharedString(FitCellText(cell.toString()))).data);
            break;
        case CellKind::Number:
            appendRecord(sheet.cells, kNumber,
                         cellHead(sheet.rows, column, kCellXf) + Bytes().f64(cell.toDouble()).data);
            break;
        case CellKind::Date:
            // A date is stored as a plain number; only kDateXf makes it show as a date.
            appendRecord(sheet.cells, kNumber,
                         cellHead(sheet.rows, column, kDateXf) + Bytes().f64(SheetDateNumber(cell.toDateTime())).data);
            break;
        case CellKind::Boolean:
            // The second byte says whether the value is an error code; 0 marks it as a boolean.
            appendRecord(sheet.cells, kBoolErr,
                         cellHead(sheet.rows, column, kCellXf) + Bytes().u8(cell.toBool() ? 1 : 0).u8(0).data);
            break;
        }
    }
    // The widest row decides the sheet's column count, trailing empty cells included.
    sheet.columns = std::max(sheet.columns, quint16(cells.size()));
    ++sheet.rows;
}

QByteArray XlsSheetWriter::sharedStringRecords() const
{
    // A record holds at most 8224 bytes: the table goes on in CONTINUE records. A string's
    // length and flags stay in one record; its characters may go on in the next, which then
    // begins with the flags again.
    QByteArray records;
    quint16 type = kSst;
    Bytes body;
    body.u32(m_stringUses).u32(quint32(m_strings.size()));
    const auto flush = [&] {
        appendRecord(records, type, body.data);
        // The first record is the table itself; each one after it continues it.
        type = kContinue;
        body.data.clear();
    };
    for (const QString &text : m_strings) {
        const bool wide = needsWide(text);
        const qsizetype charBytes = wide ? 2 : 1;
        // The 3 bytes are the length (2) and the flags (1), and at least one character must follow
        // them. With 8221 bytes used, 3 are left, too few even for a narrow text, so a new record
        // begins.
        if (kMostRecordBytes - body.data.size() < 3 + charBytes)
            flush();
        body.u16(quint16(text.size())).u8(wide ? 1 : 0);
        qsizetype written = 0;
        while (written < text.size()) {
            // For a wide text of 5000 characters at the start of the table, 8 + 3 bytes are used,
            // so 8213 / 2 = 4106 characters fit. The odd byte left gives 0 next time, and the
            // other 894 go into a continuation.
            const qsizetype fits = std::min(text.size() - written, (kMostRecordBytes - body.data.size()) / charBytes);
            if (fits == 0) {
                flush();
                body.u8(wide ? 1 : 0);
                // The new record holds just the flag byte, so the next round finds room and the
                // loop moves on.
                continue;
            }
            body.chars(QStringView(text).sliced(written, fits), wide);
            written += fits;
        }
    }
    // Writes what is left; with no strings at all this is still a table with both counts 0.
    flush();
    return records;
}

QByteArray XlsSheetWriter::globals(const std::vector<quint32> &sheetOffsets) const
{
    QByteArray stream;
    appendRecord(stream, kBof, bof(0x0005));
    appendRecord(stream, kCodePage, Bytes().u16(1200).data);
    appendRecord(stream, kWindow1,
                 Bytes().u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258).data);
    appendRecord(stream, kDateMode, Bytes().u16(0).data);
    for (int i = 0; i < 4; ++i)
        appendRecord(stream, kFont, font());
    const QString dateFormat = QString::fromLatin1(kSheetDateFormat);
    appendRecord(stream, kFormat,
                 Bytes().u16(kDateFormatIndex).u16(quint16(dateFormat.size())).u8(0).chars(dateFormat, false).data);
    // Cells refer to these formats by position, so the order must match the constants: 15 style
    // formats take 0-14, then come kCellXf (15) and kDateXf (16).
    for (int i = 0; i < kCellXf; ++i)
        appendRecord(stream, kXf, xf(0, true));
    appendRecord(stream, kXf, xf(0, false));
    appendRecord(stream, kXf, xf(kDateFormatIndex, false));
    appendRecord(stream, kStyle, Bytes().u16(0x8000).u8(0).u8(0xFF).data);
    // One record per sheet, in the order the sheets follow in the stream. The offset has a fixed
    // width, so its value does not change the size of the globals.
    for (size_t i = 0; i < sheetOffsets.size(); ++i) {
        const QString name = QStringLiteral("Sheet%1").arg(i + 1);
        appendRecord(stream, kBoundSheet,
                     Bytes().u32(sheetOffsets[i]).u8(0).u8(0).u8(quint8(name.size())).u8(0).chars(name, false).data);
    }
    stream += sharedStringRecords();
    appendRecord(stream, kEof, {});
    return stream;
}

QByteArray XlsSheetWriter::sheetStream(const Sheet &sheet) const
{
    QByteArray stream;
    appendRecord(stream, kBof, bof(0x0010));
    // The ends of the used range are one past the last row and column, which is what the counts
    // already are.
    appendRecord(stream, kDimensions, Bytes().u32(0).u32(sheet.rows).u16(0).u16(sheet.columns).u16(0).data);
    appendRecord(stream, kWindow2, Bytes().u16(0x06B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0).data);
    stream += sheet.cells;
    appendRecord(stream, kEof, {});
    return stream;
}

void XlsSheetWriter::finish()
{
    std::vector<QByteArray> sheets;
    for (const Sheet &sheet : m_sheets)
        sheets.push_back(sheetStream(sheet));
    // The globals name where each sheet begins; their own size does not depend on those places.
    const qsizetype globalsSize = globals(std::vector<quint32>(sheets.size())).size();
    std::vector<quint32> offsets;
    qsizetype offset = globalsSize;
    for (const QByteArray &sheet : sheets) {
        // Offsets count from the start of the workbook stream: with globals of 3000 bytes and a
        // first sheet of 500, the sheets begin at 3000 and 3500.
        offsets.push_back(quint32(offset));
        offset += sheet.size();
    }
    QByteArray workbook = globals(offsets);
    for (const QByteArray &sheet : sheets)
        workbook += sheet;
    // The zeros come after the last sheet's kEof, so they belong to no record, and they bring the
    // stream up to the size WriteCompoundFile() requires.
    if (workbook.size() < kLeastWorkbookBytes)
        workbook.append(kLeastWorkbookBytes - workbook.size(), '\0');
    // The path is first used here, so a file that cannot be written shows up in finish(), not
    // while rows are added.
    WriteCompoundFile(m_path, QStringLiteral("Workbook"), workbook);
}
