#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The translations of one language: the section [Strings] of its file, English text = translation.
class LanguageFile
{
public:
    // A translation is cut to this many characters.
    static constexpr qsizetype kMaxTranslation = 2047;

    // The file's text: UTF-16 or UTF-8 with a byte-order mark; without one UTF-8 when it reads as
    // such, else the Western code page. Broken lines and other sections are passed over.
    static LanguageFile parse(const QByteArray &bytes);

    // The translation of text, or a null string when there is none. Keys match without regard
    // to case; a text that cannot be a key (one holding "=" or a line break, or beginning with
    // "[" or ";") never has one.
    QString lookup(const QString &text) const;
    qsizetype size() const { return m_translations.size(); }

private:
    QHash<QString, QString> m_translations; // case-folded key → translation
};
