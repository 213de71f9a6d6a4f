/*
 * Finds addresses in plain text with one regular expression and inserts the text piece by piece,
 * switching between a plain and a link format. LinkAddress turns the href stored with a link into
 * the URL to open.
 */
#include "LinkedText.h"

#include <QRegularExpression>
#include <QTextCursor>

namespace {

const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:\b(?:https?|ftp|file)://|\bwww\.|\bmailto:)[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A sentence's full stop or closing bracket after an address is not part of it.
qsizetype trimmedLinkLength(QStringView link)
{
    qsizetype length = link.size();
    while (length > 0 && QStringView(u".,;:!?)]}'").contains(link[length - 1]))
        --length;
    return length;
}

} // namespace

void InsertTextWithLinks(QTextCursor &cursor, QStringView text)
{
    // Passed explicitly with the plain pieces; otherwise text after a link would take on the
    // link's format.
    const QTextCharFormat plain;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setFontUnderline(true);
    link.setForeground(Qt::blue);
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype length = trimmedLinkLength(match.capturedView());
        if (length == 0)
            continue;
        cursor.insertText(text.sliced(done, match.capturedStart() - done).toString(), plain);
        const QString href = text.sliced(match.capturedStart(), length).toString();
        link.setAnchorHref(href);
        cursor.insertText(href, link);
        done = match.capturedStart() + length;
    }
    cursor.insertText(text.sliced(done).toString(), plain);
}

QUrl LinkAddress(const QString &href)
{
    return href.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QUrl(QStringLiteral("http://") + href)
                                                                       : QUrl(href);
}
