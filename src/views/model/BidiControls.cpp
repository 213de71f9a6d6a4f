/*
 * Replaces bidirectional controls in a text by their visible codes and leaves the other characters
 * in place.
 */
#include "BidiControls.h"

#include <algorithm>

namespace {

// LRE, RLE, PDF, LRO, RLO; LRI, RLI, FSI, PDI.
bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString WithBidiControlsShown(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), isBidiControl))
        return text;
    QString shown;
    // A control grows from one character to eight, so the 16 spare ones cover two controls.
    shown.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (isBidiControl(c))
            shown += QStringLiteral("[U+%1]").arg(QString::number(c.unicode(), 16).toUpper());
        else
            shown += c;
    }
    return shown;
}
