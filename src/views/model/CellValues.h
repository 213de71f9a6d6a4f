#pragma once

#include "core/items/ItemRecord.h"

// Typed access to an item's fields for filtering, sorting and grouping, without going through
// QVariant for every row.

bool IsTextField(ItemField field);
bool IsDateField(ItemField field);
// Only for text fields.
QString TextOf(const ItemRecord &row, ItemField field);
// Numbers, flags (0 or 1) and identifiers.
double NumberOf(const ItemRecord &row, ItemField field);
// Only for date fields; null when the field holds no date.
const QDateTime &DateOf(const ItemRecord &row, ItemField field);

// Letters without regard to case: each UTF-16 character folded on its own, so that a text keeps
// its length.
inline char16_t FoldedChar(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}
QString FoldedText(QStringView text);
// Orders texts as their folded forms do.
int CompareFolded(QStringView a, QStringView b);

// Orders two rows by one field: texts without regard to case, a missing date first.
int CompareCells(ItemField field, const ItemRecord &a, const ItemRecord &b);
