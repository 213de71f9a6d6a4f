#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// What the writers share about cells.

// The most characters a spreadsheet cell holds.
inline constexpr qsizetype kCellTextLimit = 32767;
// The number format of date cells.
inline constexpr auto kSheetDateFormat = "yyyy-mm-dd hh:mm:ss";

enum class CellKind { Empty, Text, Number, Date, Boolean };
// An empty text is an empty cell.
CellKind KindOf(const QVariant &cell);

// A text that fits a cell: a longer one is cut, and a note at its end says so.
QString FitCellText(const QString &text);
// A date as the spreadsheets count it: days since 1899-12-30, local time, the time of day as the
// fraction.
double SheetDateNumber(const QDateTime &moment);
