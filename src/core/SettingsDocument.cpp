/*
 * Parses INI lines into an ordered list of sections and entries, serves typed reads and writes on
 * it, and turns it back into lines. Reads go through findEntry, which gives null for an unknown
 * section or key, so the caller's default applies; writes go through sectionFor, which appends a
 * section that is not there yet. Numbers and booleans are kept as text and converted on each read.
 * The helpers' pointers and references lead into vectors, so adding a section or entry can
 * invalidate them. Two free functions at the end convert between a string list and comma text,
 * independent of the document.
 */
#include "SettingsDocument.h"

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void SettingsDocument::setLines(const QStringList &lines)
{
    m_sections.clear();
    // Points into m_sections, which grows only when a header is met; current is reassigned at that
    // same moment, so it does not dangle. While it is null, lines ahead of the first header are
    // dropped.
    Section *current = nullptr;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = &sectionFor(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        if (!current)
            continue;
        // Splitting at the first "=" lets a value hold more of them: "a=b=c" gives key "a" and
        // value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            current->entries.push_back({QString(), line, false});
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // For a repeated key the last value wins, but the entry keeps its first position and
        // spelling: "Size=1" then "size=2" is held as "Size=2".
        auto existing = std::find_if(current->entries.begin(), current->entries.end(),
                                     [&](const Entry &e) { return e.hasEquals && sameName(e.key, key); });
        if (existing != current->entries.end())
            existing->value = value;
        else
            current->entries.push_back({key, value, true});
    }
}

QStringList SettingsDocument::lines() const
{
    QStringList out;
    for (const Section &section : m_sections) {
        out << u'[' + section.name + u']';
        for (const Entry &e : section.entries)
            out << (e.hasEquals ? e.key + u'=' + e.value : e.value);
        // A blank line closes each section, the last one too; setLines skips it on reading back.
        out << QString();
    }
    return out;
}

const SettingsDocument::Section *SettingsDocument::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

SettingsDocument::Section &SettingsDocument::sectionFor(const QString &name)
{
    for (Section &s : m_sections)
        if (sameName(s.name, name))
            return s;
    m_sections.push_back({name, {}});
    return m_sections.back();
}

const SettingsDocument::Entry *SettingsDocument::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Entry &e : s->entries)
        if (e.hasEquals && sameName(e.key, key))
            return &e;
    return nullptr;
}

bool SettingsDocument::hasKey(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

QString SettingsDocument::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Entry *e = findEntry(section, key);
    return e ? e->value : defaultValue;
}

qint64 SettingsDocument::readInteger(const QString &section, const QString &key, qint64 defaultValue) const
{
    const Entry *e = findEntry(section, key);
    if (!e)
        return defaultValue;
    bool ok = false;
    const qint64 value = e->value.toLongLong(&ok);
    if (ok)
        return value;
    // Hexadecimal in the "$1F" form, which INI readers of the original platform accept.
    if (e->value.startsWith(u'$')) {
        // "$1F" is parsed from "1F" in base 16 and gives 31. A lone "$" leaves an empty string,
        // which does not parse, so the default is returned.
        const qint64 hex = e->value.mid(1).toLongLong(&ok, 16);
        if (ok)
            return hex;
    }
    return defaultValue;
}

bool SettingsDocument::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero number counts as true, "-1" included. Text that is not a number, such as "true",
    // yields the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsDocument::writeString(const QString &section, const QString &key, const QString &value)
{
    Section &s = sectionFor(section);
    for (Entry &e : s.entries) {
        if (e.hasEquals && sameName(e.key, key)) {
            e.value = value;
            return;
        }
    }
    s.entries.push_back({key, value, true});
}

void SettingsDocument::writeInteger(const QString &section, const QString &key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

void SettingsDocument::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// The section stays even when its last entry goes, so sectionNames still lists it. Lines without
// "=" are kept, whatever the key.
void SettingsDocument::eraseKey(const QString &section, const QString &key)
{
    for (Section &s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        std::erase_if(s.entries, [&](const Entry &e) { return e.hasEquals && sameName(e.key, key); });
    }
}

QStringList SettingsDocument::sectionNames() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

QList<QPair<QString, QString>> SettingsDocument::entries(const QString &section) const
{
    QList<QPair<QString, QString>> out;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            out.append({e.key, e.value});
    return out;
}

// Each pass of the loop reads one entry and at most one comma after it. The text a "b,c" d, gives
// four entries: a, then b,c, then d, then an empty one for the trailing comma. A leading comma
// likewise gives an empty first entry, and a quote left open takes the rest of the text.
QStringList SplitCommaText(const QString &text)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isSeparatorBlank = [](QChar c) { return c.unicode() > 0 && c.unicode() <= 32; };
    while (i < n) {
        while (i < n && isSeparatorBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        QString entry;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        entry += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
            // Anything glued to the closing quote belongs to the same entry.
            while (i < n && text[i] != u',' && !isSeparatorBlank(text[i]))
                entry += text[i++];
        } else {
            while (i < n && text[i] != u',' && !isSeparatorBlank(text[i]))
                entry += text[i++];
        }
        out << entry;
        while (i < n && isSeparatorBlank(text[i]))
            ++i;
        if (i < n && text[i] == u',') {
            ++i;
            // A trailing comma leaves an empty last entry.
            qsizetype j = i;
            while (j < n && isSeparatorBlank(text[j]))
                ++j;
            if (j >= n)
                out << QString();
        }
    }
    return out;
}

QString JoinCommaText(const QStringList &entries)
{
    QStringList quoted;
    for (const QString &e : entries) {
        // An empty entry must be quoted, since a list holding just one would otherwise join to
        // empty text, which splits back into no entries.
        const bool needsQuotes = e.isEmpty() || e.contains(u',') || e.contains(u'"')
                                 || std::any_of(e.begin(), e.end(), [](QChar c) { return c.unicode() <= 32; });
        if (needsQuotes) {
            QString inner = e;
            inner.replace(u'"', QStringLiteral("\"\""));
            quoted << u'"' + inner + u'"';
        } else {
            quoted << e;
        }
    }
    return quoted.join(u',');
}
