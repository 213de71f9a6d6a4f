#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The settings document: an INI document held in memory. Sections and keys keep the order in
// which they were first set; names match without regard to case.
class SettingsDocument
{
public:
    static constexpr auto kGeneral = "General Settings";
    static constexpr auto kPosition = "Application Position";
    static constexpr auto kEmail = "Email";

    // Replaces the whole document with the parsed lines.
    void setLines(const QStringList &lines);
    QStringList lines() const;
    void clear() { m_sections.clear(); }
    bool isEmpty() const { return m_sections.empty(); }

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    qint64 readInteger(const QString &section, const QString &key, qint64 defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint64 value);
    void writeBool(const QString &section, const QString &key, bool value);
    void eraseKey(const QString &section, const QString &key);

    QStringList sectionNames() const;
    // Each entry of a section: its key and value; a line without "=" has an empty key.
    QList<QPair<QString, QString>> entries(const QString &section) const;

    // Convenience for the main section.
    QString general(const QString &key, const QString &defaultValue = {}) const
    {
        return readString(kGeneral, key, defaultValue);
    }
    qint64 generalInt(const QString &key, qint64 defaultValue) const
    {
        return readInteger(kGeneral, key, defaultValue);
    }
    bool generalBool(const QString &key, bool defaultValue) const { return readBool(kGeneral, key, defaultValue); }

private:
    struct Entry
    {
        QString key; // empty for a line kept without "="
        QString value;
        bool hasEquals = true;
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
    };

    const Section *findSection(const QString &name) const;
    Section &sectionFor(const QString &name);
    const Entry *findEntry(const QString &section, const QString &key) const;

    std::vector<Section> m_sections;
};

// Splits comma text: entries separated by commas or blanks, double quotes around entries that
// hold either ("" inside quotes is one quote).
QStringList SplitCommaText(const QString &text);
QString JoinCommaText(const QStringList &entries);
