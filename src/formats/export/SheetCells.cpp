/*
 * Shared cell rules for the sheet writers: which kind a variant counts as, how long a text may be,
 * and how a moment becomes a number.
 */
#include "SheetCells.h"

CellKind KindOf(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::QString: return cell.toString().isEmpty() ? CellKind::Empty : CellKind::Text;
    case QMetaType::Bool: return CellKind::Boolean;
    case QMetaType::QDateTime: return cell.toDateTime().isValid() ? CellKind::Date : CellKind::Empty;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return CellKind::Number;
    // A null cell lands here, as does any type not named above.
    default: return CellKind::Empty;
    }
}

QString FitCellText(const QString &text)
{
    if (text.size() <= kCellTextLimit)
        return text;
    const QString note = QStringLiteral(" [… cut: %1 characters in all]").arg(text.size());
    // For 40000 characters the note takes 33, so 32734 are kept and the result is exactly 32767
    // long.
    qsizetype kept = kCellTextLimit - note.size();
    // A character made of two UTF-16 units is kept whole or not at all.
    if (text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + note;
}

double SheetDateNumber(const QDateTime &moment)
{
    static const QDate origin(1899, 12, 30);
    const QDateTime local = moment.toLocalTime();
    const double days = double(origin.daysTo(local.date()));
    // 1900-01-01 18:00 gives 2 + 0.75 = 2.75.
    return days + double(local.time().msecsSinceStartOfDay()) / (24.0 * 3600 * 1000);
}
