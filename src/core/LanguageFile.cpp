/*
 * Turns the bytes of a language file into a hash of translations and looks texts up in it. parse
 * decodes the bytes, then walks the lines with a flag telling whether the current section counts.
 * Both parse and lookup case-fold the key, and must go on doing it alike.
 */
#include "LanguageFile.h"

#include <QStringDecoder>

namespace {

QString decoded(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    // Stateless, so that a sequence broken off at the end counts as an error instead of waiting
    // for more bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder western("windows-1252");
    return western.isValid() ? western.decode(bytes) : QString::fromLatin1(bytes);
}

// Refuses what parse could not have stored: it splits at line breaks and at the first "=", and
// takes a leading "[" or ";" as a section or a comment.
bool canBeKey(const QString &text)
{
    return !text.isEmpty() && !text.contains(u'=') && !text.contains(u'\n') && !text.contains(u'\r')
           && !text.startsWith(u'[') && !text.startsWith(u';');
}

QString unquoted(const QString &value)
{
    // A lone quote both starts and ends with one; the size test keeps its length from becoming -1.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

LanguageFile LanguageFile::parse(const QByteArray &bytes)
{
    LanguageFile file;
    bool inStrings = false;
    const QString text = decoded(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        // This also removes the CR that splitting at LF leaves behind.
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // "[ strings ]" matches as well; a "[" without its "]" ends the section.
            inStrings = end > 0 && line.sliced(1, end - 1).trimmed().compare(u"Strings", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inStrings || equals <= 0 || line.startsWith(u';'))
            continue;
        const QString key = line.first(equals).trimmed().toString().toCaseFolded();
        const QString value = unquoted(line.sliced(equals + 1).trimmed().toString()).left(kMaxTranslation);
        // The first of two lines with one key counts, as the system's profile reader has it. An
        // empty translation would blank the text out: the English one stays.
        if (key.isEmpty() || value.isEmpty() || file.m_translations.contains(key))
            continue;
        file.m_translations.insert(key, value);
    }
    return file;
}

QString LanguageFile::lookup(const QString &text) const
{
    if (!canBeKey(text))
        return {};
    return m_translations.value(text.toCaseFolded());
}
