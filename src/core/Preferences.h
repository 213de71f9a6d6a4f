#pragma once

#include "SettingsDocument.h"

#include <QString>
#include <QStringList>

#include <limits>

// One key of the settings document, typed. Each kind reads and writes through the document, so
// keys match without regard to case and keys nobody knows stay as they are. A reader whose
// default differs from the catalogue's asks for its own variant (withDefault) by name, and a
// reader whose default is computed (a screen position, a folder) passes it to read().
struct Setting
{
    const char *section;
    const char *key;

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    bool isStored(const SettingsDocument &document) const { return document.hasKey(sectionName(), keyName()); }
};

// Non-zero integer text is true; written as 1 or 0.
struct BoolSetting : Setting
{
    bool defaultValue;

    constexpr BoolSetting(const char *section, const char *key, bool defaultValue)
        : Setting{section, key},
          defaultValue(defaultValue)
    {
    }
    constexpr BoolSetting withDefault(bool value) const { return {section, key, value}; }
    bool read(const SettingsDocument &document) const;
    void write(SettingsDocument &document, bool value) const;
};

struct IntegerRange
{
    qint64 minimum = std::numeric_limits<qint64>::min();
    qint64 maximum = std::numeric_limits<qint64>::max();
};

// Decimal (or "$hex") text. A stored value outside the range reads as the nearest bound.
struct IntegerSetting : Setting
{
    qint64 defaultValue;
    IntegerRange range;

    constexpr IntegerSetting(const char *section, const char *key, qint64 defaultValue, IntegerRange range = {})
        : Setting{section, key},
          defaultValue(defaultValue),
          range(range)
    {
    }
    constexpr IntegerSetting withDefault(qint64 value) const { return {section, key, value, range}; }
    qint64 read(const SettingsDocument &document) const { return read(document, defaultValue); }
    qint64 read(const SettingsDocument &document, qint64 computedDefault) const;
    void write(SettingsDocument &document, qint64 value) const;
};

// The index of an entry of a list box. Not clamped: readers give values outside the list a
// meaning of their own (a layout other than 0 sizes the grid by height, for one).
struct ChoiceSetting : Setting
{
    qint64 defaultValue;
    int choices;

    constexpr ChoiceSetting(const char *section, const char *key, qint64 defaultValue, int choices)
        : Setting{section, key},
          defaultValue(defaultValue),
          choices(choices)
    {
    }
    qint64 read(const SettingsDocument &document) const;
    void write(SettingsDocument &document, qint64 value) const;
};

struct TextSetting : Setting
{
    const char *defaultValue; // UTF-8

    constexpr TextSetting(const char *section, const char *key, const char *defaultValue = "")
        : Setting{section, key},
          defaultValue(defaultValue)
    {
    }
    constexpr TextSetting withDefault(const char *value) const { return {section, key, value}; }
    QString read(const SettingsDocument &document) const { return read(document, QString::fromUtf8(defaultValue)); }
    QString read(const SettingsDocument &document, const QString &computedDefault) const;
    void write(SettingsDocument &document, const QString &value) const;
};

// Comma text (see SplitCommaText); empty by default.
struct ListSetting : Setting
{
    constexpr ListSetting(const char *section, const char *key)
        : Setting{section, key}
    {
    }
    QStringList read(const SettingsDocument &document) const { return read(document, {}); }
    QStringList read(const SettingsDocument &document, const QStringList &computedDefault) const;
    void write(SettingsDocument &document, const QStringList &entries) const;
};

// Which entries of a check list are checked: ";" then, for each checked entry, its length, ":"
// and its text (";2:.c4:.txt"). Nothing checked is the empty text.
struct CheckedEntriesSetting : Setting
{
    constexpr CheckedEntriesSetting(const char *section, const char *key)
        : Setting{section, key}
    {
    }
    QStringList read(const SettingsDocument &document) const;
    void write(SettingsDocument &document, const QStringList &checkedEntries) const;
};

QString JoinCheckedEntries(const QStringList &entries);
// Reads entries up to the first one that does not follow the form.
QStringList SplitCheckedEntries(const QString &text);
