/*
 * Copies at most the first kMostShownCharacters of a text, character by character, adding a line
 * feed where a line has reached kLongestShownLine, and ends with a translated note when the text
 * was cut. lineStart and lastSpace are places in the output, not the input, as added breaks shift
 * the two apart.
 */
#include "ShownText.h"

#include "core/Texts.h"

#include <QLocale>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

QString ShownText(const QString &text)
{
    const QStringView start = QStringView(text).left(kMostShownCharacters);
    QString shown;
    shown.reserve(start.size() + start.size() / kLongestShownLine + 100);
    qsizetype lineStart = 0;
    qsizetype lastSpace = -1;
    for (qsizetype i = 0; i < start.size(); ++i) {
        const QChar c = start[i];
        if (isLineBreak(c)) {
            lineStart = shown.size() + 1;
            lastSpace = -1;
        } else if (shown.size() - lineStart >= kLongestShownLine) {
            // Break after the last space of the line, or here when it has none.
            const qsizetype at = lastSpace >= lineStart ? lastSpace + 1 : shown.size();
            // With the last space at index 1990 of a first line of 2000, the break goes in at 1991
            // and nine characters move to the next line.
            shown.insert(at, u'\n');
            lineStart = at + 1;
            lastSpace = -1;
        } else if (c.isSpace()) {
            lastSpace = shown.size();
        }
        shown += c;
    }
    if (start.size() < text.size()) {
        const QLocale locale;
        shown += u'\n'
                 + TranslateText(QStringLiteral("Showing the first %1 of %2 characters"))
                       .arg(locale.toString(start.size()), locale.toString(text.size()));
    }
    return shown;
}
