/*
 * Sends each text through one process-wide lookup that starts empty, so texts come back unchanged
 * until a translator is installed.
 */
#include "Texts.h"

namespace {

std::function<QString(const QString &)> &translator()
{
    static std::function<QString(const QString &)> current;
    return current;
}

} // namespace

QString TranslateText(const QString &text)
{
    const auto &translate = translator();
    return translate ? translate(text) : text;
}

void SetTextTranslator(std::function<QString(const QString &)> translator_)
{
    translator() = std::move(translator_);
}
