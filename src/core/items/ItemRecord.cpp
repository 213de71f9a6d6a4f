/*
 * Describes the item fields once and uses that table to cut texts to size. ItemRecord::value and
 * setValue translate between typed members and QVariant by field, and textBytes adds up UTF-8
 * lengths without encoding anything. The descriptor list is indexed by the enum's number, so its
 * order and that of ItemField must change together.
 */
#include "ItemRecord.h"

namespace {

// Bytes of the text in UTF-8, as the table's writer encodes it (a lone surrogate becomes a
// replacement character of three bytes).
qint64 utf8Length(QStringView text)
{
    qint64 n = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        // The letters a and é, the euro sign and an emoji stored as a surrogate pair give 1 + 2 +
        // 3 + 4 = 10 bytes from five UTF-16 units.
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            n += 1;
        } else if (c < 0x800) {
            n += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            n += 4;
            // The pair's low half is already counted in the four bytes; without this step it would
            // add three more.
            ++i;
        } else {
            n += 3;
        }
    }
    return n;
}

} // namespace

const std::vector<FieldDescriptor> &DesignedItemFields()
{
    static const std::vector<FieldDescriptor> fields{
        {QStringLiteral("ID"), FieldType::Int32, 0},
        {QStringLiteral("Caption"), FieldType::String, 255},
        {QStringLiteral("TheContent"), FieldType::Memo, 0},
        {QStringLiteral("LastUsed"), FieldType::DateTime, 0},
        {QStringLiteral("CopiedFrom"), FieldType::String, 255},
        {QStringLiteral("Group"), FieldType::String, 50},
        {QStringLiteral("ContentType"), FieldType::Int32, 0},
        {QStringLiteral("Protected"), FieldType::Bool, 0},
        {QStringLiteral("Favorite"), FieldType::Bool, 0},
        {QStringLiteral("TimesUsed"), FieldType::Int64, 0},
        {QStringLiteral("ApplicationName"), FieldType::String, 100},
        {QStringLiteral("ReminderDate"), FieldType::DateTime, 0},
        {QStringLiteral("ItemSize"), FieldType::Double, 0},
        {QStringLiteral("WithReminder"), FieldType::Int32, 0},
        {QStringLiteral("EventType"), FieldType::Int32, 0},
        {QStringLiteral("Notes"), FieldType::String, 1000},
    };
    return fields;
}

const FieldDescriptor &Descriptor(ItemField field)
{
    return DesignedItemFields()[size_t(field)];
}

QString FitToField(ItemField field, const QString &text)
{
    const quint32 size = Descriptor(field).size;
    // Size 0 means no limit. Length is counted in UTF-16 units, not bytes: Notes of 1200 units
    // keep the first 1000, while a Caption of 255 is returned as it is.
    return size > 0 && quint32(text.size()) > size ? text.left(size) : text;
}

qint64 ItemRecord::textBytes() const
{
    // The content gives its known size, so one that lives in the file is not read here.
    return utf8Length(caption) + theContent.utf8Size() + utf8Length(copiedFrom) + utf8Length(group)
           + utf8Length(applicationName) + utf8Length(notes);
}

QVariant ItemRecord::value(ItemField field) const
{
    switch (field) {
    case ItemField::ID: return id;
    case ItemField::Caption: return caption;
    // May read the file; a failed read shows up as an empty text.
    case ItemField::TheContent: return theContent.toString();
    case ItemField::LastUsed: return lastUsed;
    case ItemField::CopiedFrom: return copiedFrom;
    case ItemField::Group: return group;
    case ItemField::ContentType: return contentType;
    case ItemField::Protected: return isProtected;
    case ItemField::Favorite: return favorite;
    case ItemField::TimesUsed: return timesUsed;
    case ItemField::ApplicationName: return applicationName;
    case ItemField::ReminderDate: return reminderDate;
    case ItemField::ItemSize: return itemSize;
    case ItemField::WithReminder: return withReminder;
    case ItemField::EventType: return eventType;
    case ItemField::Notes: return notes;
    }
    return {};
}

void ItemRecord::setValue(ItemField field, const QVariant &v)
{
    // QVariant conversions that fail give zero, false, empty or null values, so an unsuitable
    // value overwrites the member instead of leaving it alone.
    switch (field) {
    case ItemField::ID: id = v.toInt(); break;
    case ItemField::Caption: caption = FitToField(field, v.toString()); break;
    // Becomes a new in-memory content, even where the old one lived in the file; a Memo field has
    // no size to cut to.
    case ItemField::TheContent: theContent = v.toString(); break;
    case ItemField::LastUsed: lastUsed = v.toDateTime(); break;
    case ItemField::CopiedFrom: copiedFrom = FitToField(field, v.toString()); break;
    case ItemField::Group: group = FitToField(field, v.toString()); break;
    case ItemField::ContentType: contentType = v.toInt(); break;
    case ItemField::Protected: isProtected = v.toBool(); break;
    case ItemField::Favorite: favorite = v.toBool(); break;
    case ItemField::TimesUsed: timesUsed = v.toLongLong(); break;
    case ItemField::ApplicationName: applicationName = FitToField(field, v.toString()); break;
    case ItemField::ReminderDate: reminderDate = v.toDateTime(); break;
    case ItemField::ItemSize: itemSize = v.toDouble(); break;
    case ItemField::WithReminder: withReminder = v.toInt(); break;
    case ItemField::EventType: eventType = v.toInt(); break;
    case ItemField::Notes: notes = FitToField(field, v.toString()); break;
    }
}
