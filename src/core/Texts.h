#pragma once

#include <QString>

#include <functional>

// Every user-visible text passes through TranslateText. With the built-in language it returns
// the English text unchanged; the translations install their lookup here.
QString TranslateText(const QString &text);
void SetTextTranslator(std::function<QString(const QString &)> translator);

// A question: the translated text followed by "?".
inline QString Question(const QString &text)
{
    return TranslateText(text) + u'?';
}
