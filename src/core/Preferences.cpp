/*
 * Maps typed settings onto the text of a settings document and back. Each kind passes its section,
 * key and default to the document's typed accessors and adds what its type needs: a clamp for
 * integers, splitting and joining for lists. The two free functions at the end of the settings
 * code convert a list of checked entries to length-prefixed text and back, so what one writes the
 * other can read.
 */
#include "Preferences.h"

#include "SettingKeys.h"

#include <algorithm>

bool BoolSetting::read(const SettingsDocument &document) const
{
    return document.readBool(sectionName(), keyName(), defaultValue);
}

void BoolSetting::write(SettingsDocument &document, bool value) const
{
    document.writeBool(sectionName(), keyName(), value);
}

qint64 IntegerSetting::read(const SettingsDocument &document, qint64 computedDefault) const
{
    // The clamp covers the computed default as well as a stored value: with a range of 1 to 25, a
    // stored 40 reads as 25. Writing does not clamp, so the document may hold a number outside the
    // range.
    return std::clamp(document.readInteger(sectionName(), keyName(), computedDefault), range.minimum, range.maximum);
}

void IntegerSetting::write(SettingsDocument &document, qint64 value) const
{
    document.writeInteger(sectionName(), keyName(), value);
}

qint64 ChoiceSetting::read(const SettingsDocument &document) const
{
    return document.readInteger(sectionName(), keyName(), defaultValue);
}

void ChoiceSetting::write(SettingsDocument &document, qint64 value) const
{
    document.writeInteger(sectionName(), keyName(), value);
}

QString TextSetting::read(const SettingsDocument &document, const QString &computedDefault) const
{
    return document.readString(sectionName(), keyName(), computedDefault);
}

void TextSetting::write(SettingsDocument &document, const QString &value) const
{
    document.writeString(sectionName(), keyName(), value);
}

QStringList ListSetting::read(const SettingsDocument &document, const QStringList &computedDefault) const
{
    // Tests for the key rather than for empty text, so a list saved as empty is not replaced by
    // the default.
    return isStored(document) ? SplitCommaText(document.readString(sectionName(), keyName())) : computedDefault;
}

void ListSetting::write(SettingsDocument &document, const QStringList &entries) const
{
    document.writeString(sectionName(), keyName(), JoinCommaText(entries));
}

QStringList CheckedEntriesSetting::read(const SettingsDocument &document) const
{
    return SplitCheckedEntries(document.readString(sectionName(), keyName()));
}

void CheckedEntriesSetting::write(SettingsDocument &document, const QStringList &checkedEntries) const
{
    document.writeString(sectionName(), keyName(), JoinCheckedEntries(checkedEntries));
}

QString JoinCheckedEntries(const QStringList &entries)
{
    if (entries.isEmpty())
        return {};
    // The leading mark tells a list holding one empty entry (";0:") from an empty list, which is
    // stored as empty text.
    QString text(u';');
    for (const QString &entry : entries)
        text += QString::number(entry.size()) + u':' + entry;
    return text;
}

QStringList SplitCheckedEntries(const QString &text)
{
    QStringList entries;
    if (!text.startsWith(u';'))
        return entries;
    qsizetype at = 1;
    while (at < text.size()) {
        const qsizetype colon = text.indexOf(u':', at);
        bool ok = false;
        // In ";2:.c4:.txt" the first pass has at 1, colon 2 and length 2, takes ".c" and moves to
        // 5; the second takes ".txt" and ends at 11, the text's size. Going by length lets entries
        // contain ":" or ";".
        const qsizetype length = colon < 0 ? 0 : text.sliced(at, colon - at).toLongLong(&ok);
        // With no colon left, ok stays false and the loop ends here, keeping the entries already
        // read.
        if (!ok || length < 0 || colon + 1 + length > text.size())
            break;
        entries << text.sliced(colon + 1, length);
        at = colon + 1 + length;
    }
    return entries;
}

QStringList Preferences::BuiltInExtensions()
{
    return {".3ds",  ".asm",  ".asp",   ".aspx", ".bas", ".bmp", ".c",    ".cls", ".cpp", ".css",  ".dfm",
            ".doc",  ".docx", ".dwf",   ".dwg",  ".dwt", ".dxf", ".frm",  ".gif", ".htm", ".html", ".ini",
            ".jpeg", ".jpg",  ".js",    ".jsp",  ".pas", ".php", ".pl",   ".png", ".ppt", ".pptx", ".py",
            ".rb",   ".shtm", ".shtml", ".txt",  ".wmf", ".xls", ".xlsx", ".xml"};
}
