#include "HtmlText.h"

#include <algorithm>
#include <array>

namespace {

constexpr qsizetype kMaxCaptionLength = 255;

// Each pass below rewrites the text in place and returns its new length. None makes the text
// longer, so writing never overtakes reading, and the whole conversion is linear.

bool startsWithAt(const QChar *text, qsizetype size, qsizetype at, QStringView word)
{
    return size - at >= word.size() && std::equal(word.begin(), word.end(), text + at);
}

// The three line-break tags never overlap and never start inside one another, so one
// left-to-right pass gives the same result as replacing each in turn.
qsizetype replaceLineBreakTags(QChar *text, qsizetype size)
{
    static const std::array<QStringView, 3> tags{u"<br>", u"<br/>", u"<br />"};
    qsizetype out = 0;
    for (qsizetype in = 0; in < size;) {
        if (text[in] == u'<') {
            const auto tag =
                std::find_if(tags.begin(), tags.end(), [&](QStringView t) { return startsWithAt(text, size, in, t); });
            if (tag != tags.end()) {
                text[out++] = u'\r';
                text[out++] = u'\n';
                in += tag->size();
                continue;
            }
        }
        text[out++] = text[in++];
    }
    return out;
}

qsizetype stripTags(QChar *text, qsizetype size)
{
    qsizetype out = 0;
    bool insideTag = false;
    for (qsizetype in = 0; in < size; ++in) {
        const QChar c = text[in];
        if (c == u'<') {
            insideTag = true;
        } else if (c == u'>') {
            if (insideTag)
                insideTag = false;
            else
                out = 0;
        } else if (!insideTag) {
            const bool droppedTab = c == u'\t' && in + 1 < size && (text[in + 1] == u'\t' || text[in + 1] == u'<');
            if (!droppedTab)
                text[out++] = c;
        }
    }
    return out;
}

// Every entity starts with "&" and holds no other "&", and no decoded character starts an
// entity, so one pass gives the same result as replacing each entity in turn.
qsizetype decodeEntities(QChar *text, qsizetype size)
{
    struct Entity
    {
        QStringView name;
        QChar character;
    };
    static const std::array<Entity, 5> entities{{
        {u"&quot;", u'"'},
        {u"&apos;", u'\''},
        {u"&gt;", u'>'},
        {u"&lt;", u'<'},
        {u"&amp;", u'&'},
    }};
    qsizetype out = 0;
    for (qsizetype in = 0; in < size;) {
        if (text[in] == u'&') {
            const auto entity = std::find_if(entities.begin(), entities.end(),
                                             [&](const Entity &e) { return startsWithAt(text, size, in, e.name); });
            if (entity != entities.end()) {
                text[out++] = entity->character;
                in += entity->name.size();
                continue;
            }
        }
        text[out++] = text[in++];
    }
    return out;
}

QString firstLine(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.left(end);
}

} // namespace

QString HtmlToText(const QString &html)
{
    QString text = html;
    QChar *chars = text.data(); // detaches: the passes work on a private copy
    qsizetype size = replaceLineBreakTags(chars, text.size());
    size = stripTags(chars, size);
    size = decodeEntities(chars, size);
    text.truncate(size);
    return std::move(text).trimmed();
}

QString HtmlCaption(const QStringList &lines)
{
    const auto htmlLine = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.startsWith(u"<html", Qt::CaseInsensitive);
    });
    if (htmlLine == lines.end())
        return {};
    QString text;
    for (auto line = htmlLine; line != lines.end(); ++line) {
        text += *line;
        text += u"\r\n";
    }
    const qsizetype body = text.indexOf(u"<body", 0, Qt::CaseInsensitive);
    if (body > 0)
        text.remove(0, body);
    return firstLine(HtmlToText(text)).left(kMaxCaptionLength);
}

QString HtmlSourceUrl(const QStringList &lines, const QString &fallbackTitle)
{
    static const QString key = QStringLiteral("sourceurl:");
    for (const QString &line : lines) {
        if (line.startsWith(u'<'))
            break;
        const qsizetype at = line.indexOf(key, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        // The key normally starts the line; take the value after it wherever it stands.
        const QString value = line.mid(at + key.size());
        return value.isEmpty() ? fallbackTitle : value;
    }
    return fallbackTitle;
}
