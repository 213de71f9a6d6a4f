/*
 * Reads item fields as text, number or date and compares them by kind. CompareCells picks the kind
 * with IsTextField and IsDateField, and whatever is neither counts as a number. The getters do not
 * check that the field suits them but fall back to a default, so callers have to ask for the kind
 * first.
 */
#include "CellValues.h"

#include <limits>

namespace {

template<typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

qint64 msOf(const QDateTime &moment)
{
    // The lowest possible number sorts a missing date before the real ones.
    return moment.isValid() ? moment.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

bool IsTextField(ItemField field)
{
    switch (field) {
    case ItemField::Caption:
    case ItemField::TheContent:
    case ItemField::CopiedFrom:
    case ItemField::Group:
    case ItemField::ApplicationName:
    case ItemField::Notes: return true;
    default: return false;
    }
}

bool IsDateField(ItemField field)
{
    return field == ItemField::LastUsed || field == ItemField::ReminderDate;
}

QString TextOf(const ItemRecord &row, ItemField field)
{
    switch (field) {
    case ItemField::Caption: return row.caption;
    case ItemField::TheContent: return row.theContent.toString();
    case ItemField::CopiedFrom: return row.copiedFrom;
    case ItemField::Group: return row.group;
    case ItemField::ApplicationName: return row.applicationName;
    // Stands for Notes, but a field that is not text ends up here as well.
    default: return row.notes;
    }
}

double NumberOf(const ItemRecord &row, ItemField field)
{
    switch (field) {
    case ItemField::ID: return row.id;
    case ItemField::ContentType: return row.contentType;
    case ItemField::Protected: return row.isProtected ? 1 : 0;
    case ItemField::Favorite: return row.favorite ? 1 : 0;
    case ItemField::TimesUsed: return double(row.timesUsed);
    case ItemField::ItemSize: return row.itemSize;
    case ItemField::WithReminder: return row.withReminder;
    case ItemField::EventType: return row.eventType;
    default: return 0;
    }
}

const QDateTime &DateOf(const ItemRecord &row, ItemField field)
{
    // Refers into the row, so the result must not outlive it.
    return field == ItemField::ReminderDate ? row.reminderDate : row.lastUsed;
}

QString FoldedText(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    // Folding gives one unit for one unit, so the loop fills the uninitialised buffer completely.
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = FoldedChar(text.utf16()[i]);
    return folded;
}

int CompareFolded(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t fa = FoldedChar(a.utf16()[i]);
        const char16_t fb = FoldedChar(b.utf16()[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    // The common part is equal here, so the shorter text comes first: "Ab" against "abc" gives -1.
    return threeWay(a.size(), b.size());
}

int CompareCells(ItemField field, const ItemRecord &a, const ItemRecord &b)
{
    if (IsTextField(field))
        return CompareFolded(TextOf(a, field), TextOf(b, field));
    if (IsDateField(field))
        return threeWay(msOf(DateOf(a, field)), msOf(DateOf(b, field)));
    return threeWay(NumberOf(a, field), NumberOf(b, field));
}
