#pragma once

#include "ItemContent.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

enum class ItemField {
    ID,
    Caption,
    TheContent,
    LastUsed,
    CopiedFrom,
    Group,
    ContentType,
    Protected,
    Favorite,
    TimesUsed,
    ApplicationName,
    ReminderDate,
    ItemSize,
    WithReminder,
    EventType,
    Notes,
};
inline constexpr int kItemFieldCount = 16;

enum class FieldType : quint8 { String = 1, Memo, Int32, Int64, Bool, Double, DateTime };

struct FieldDescriptor
{
    QString name;
    FieldType type;
    quint32 size; // most characters for String, 0 otherwise
};

// The sixteen fields in their stored order.
const std::vector<FieldDescriptor> &DesignedItemFields();
const FieldDescriptor &Descriptor(ItemField field);

// One row of the item table. A null date-time is the date-time origin ("zero").
struct ItemRecord
{
    qint32 id = 0;
    QString caption;
    ItemContent theContent;
    QDateTime lastUsed;
    QString copiedFrom;
    QString group;
    qint32 contentType = 0; // text (the codes: core/ItemKinds.h)
    bool isProtected = false;
    bool favorite = false;
    qint64 timesUsed = 0;
    QString applicationName;
    QDateTime reminderDate;
    double itemSize = 0;
    qint32 withReminder = 0;
    qint32 eventType = 0;
    QString notes;

    // UTF-8 bytes of its texts (caption, content, copied from, group, application, notes) as they
    // are kept, a lone surrogate taking three: what makes one row larger than another when stored.
    qint64 textBytes() const;

    QVariant value(ItemField field) const;
    // Converts the value to the field's type; text is cut to the field's size.
    void setValue(ItemField field, const QVariant &value);
};

// Cuts text to a field's size, as the table does on post.
QString FitToField(ItemField field, const QString &text);
