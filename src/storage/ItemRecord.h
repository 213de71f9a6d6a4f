#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// ContentType codes: at once the kind of an item and the index of its icon in the content-type
// image list. Codes from FirstOwnIcon on are files whose own icon or thumbnail sits there.
namespace ContentCode {
inline constexpr qint32 Text = 0;
inline constexpr qint32 GenericFile = 1;
inline constexpr qint32 Folder = 2;
inline constexpr qint32 PictureFile = 3;
inline constexpr qint32 Url = 4;
inline constexpr qint32 Html = 5;
inline constexpr qint32 RichText = 6;
inline constexpr qint32 FirstOwnIcon = 7;
} // namespace ContentCode

// A file-like item has a side file; a folder item a side folder; the others keep all in the row.
inline bool IsFileLike(qint32 code)
{
    return code == ContentCode::GenericFile || code == ContentCode::PictureFile || code >= ContentCode::FirstOwnIcon;
}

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
    QString theContent;
    QDateTime lastUsed;
    QString copiedFrom;
    QString group;
    qint32 contentType = ContentCode::Text;
    bool isProtected = false;
    bool favorite = false;
    qint64 timesUsed = 0;
    QString applicationName;
    QDateTime reminderDate;
    double itemSize = 0;
    qint32 withReminder = 0;
    qint32 eventType = 0;
    QString notes;

    QVariant value(ItemField field) const;
    // Converts the value to the field's type; text is cut to the field's size.
    void setValue(ItemField field, const QVariant &value);
};

// Cuts text to a field's size, as the table does on post.
QString FitToField(ItemField field, const QString &text);
