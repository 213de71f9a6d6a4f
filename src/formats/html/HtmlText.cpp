#include "HtmlText.h"

#include <algorithm>
#include <array>

namespace {

constexpr qsizetype kMaxCaptionLength = 255;

// Elements that stand on lines of their own: their start and end tags begin a new line.
constexpr std::array<QStringView, 36> kBlockElements{
    u"address", u"article", u"aside",    u"blockquote", u"caption", u"dd",      u"details", u"dialog", u"div",
    u"dl",      u"dt",      u"fieldset", u"figcaption", u"figure",  u"footer",  u"form",    u"h1",     u"h2",
    u"h3",      u"h4",      u"h5",       u"h6",         u"header",  u"hr",      u"legend",  u"li",     u"main",
    u"nav",     u"ol",      u"p",        u"pre",        u"section", u"summary", u"table",   u"tr",     u"ul",
};
// Table cells stand side by side: a space between them.
constexpr std::array<QStringView, 2> kCellElements{u"td", u"th"};
// Elements whose content is code, not text.
constexpr std::array<QStringView, 2> kCodeElements{u"script", u"style"};

struct Entity
{
    QStringView name;
    QChar character;
};
constexpr std::array<Entity, 5> kEntities{{
    {u"&quot;", u'"'},
    {u"&apos;", u'\''},
    {u"&gt;", u'>'},
    {u"&lt;", u'<'},
    {u"&amp;", u'&'},
}};

bool isOneOf(QStringView name, const auto &names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](QStringView known) { return name.compare(known, Qt::CaseInsensitive) == 0; });
}

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
}

// The element name of a tag's inside ("b class=x", "/p", "br/").
QStringView elementName(QStringView tag)
{
    const qsizetype start = tag.startsWith(u'/') ? 1 : 0;
    qsizetype end = start;
    while (end < tag.size() && tag[end].isLetterOrNumber())
        ++end;
    return tag.sliced(start, end - start);
}

// Text as a browser lays it out: runs of white space are one space, none at the start or end of
// a line; a block starts a new line, <br> ends one. Lines end with CR LF.
class LaidOutText
{
public:
    void character(QChar c)
    {
        if (isHtmlSpace(c)) {
            m_space = true;
            return;
        }
        if (isControl(c))
            return;
        if ((m_space || m_newLine) && !m_text.isEmpty() && !m_text.endsWith(u'\n'))
            m_text += m_newLine ? QStringView(u"\r\n") : QStringView(u" ");
        m_space = m_newLine = false;
        m_text += c;
    }
    void space() { m_space = true; }
    void newLine() { m_newLine = true; }
    void lineBreak()
    {
        m_text += u"\r\n";
        m_space = m_newLine = false;
    }
    void clear()
    {
        m_text.clear();
        m_space = m_newLine = false;
    }
    QString take() { return std::move(m_text).trimmed(); }

private:
    QString m_text;
    bool m_space = false;
    bool m_newLine = false;
};

// One pass over the markup; every search starts where the last one ended, so the work is linear.
class HtmlReader
{
public:
    explicit HtmlReader(QStringView html)
        : m_html(html)
    {
    }

    QString read()
    {
        while (m_pos < m_html.size()) {
            const QChar c = m_html[m_pos];
            if (c == u'<') {
                if (!markup())
                    break; // an unclosed tag or comment hides the rest
            } else if (c == u'>') {
                m_text.clear(); // a stray ">" throws away the text before it
                ++m_pos;
            } else if (c == u'&') {
                entity();
            } else {
                m_text.character(c);
                ++m_pos;
            }
        }
        return m_text.take();
    }

private:
    bool markup()
    {
        if (m_html.sliced(m_pos).startsWith(u"<!--"))
            return skipTo(u"-->", m_pos + 4);
        const qsizetype end = m_html.indexOf(u'>', m_pos + 1);
        if (end < 0)
            return false;
        const QStringView tag = m_html.sliced(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        const QStringView name = elementName(tag);
        if (name.compare(u"br", Qt::CaseInsensitive) == 0)
            m_text.lineBreak();
        else if (isOneOf(name, kBlockElements))
            m_text.newLine();
        else if (isOneOf(name, kCellElements))
            m_text.space();
        else if (!tag.startsWith(u'/') && isOneOf(name, kCodeElements))
            return skipTo(QStringLiteral("</") + name.toString(), m_pos, false);
        return true;
    }

    // Moves past the next `what` (or to it, when skipPast is false); false when there is none.
    bool skipTo(QStringView what, qsizetype from, bool skipPast = true)
    {
        const qsizetype found = m_html.indexOf(what, from, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        m_pos = skipPast ? found + what.size() : found;
        return true;
    }

    void entity()
    {
        const QStringView rest = m_html.sliced(m_pos);
        const auto found =
            std::find_if(kEntities.begin(), kEntities.end(), [&](const Entity &e) { return rest.startsWith(e.name); });
        if (found == kEntities.end()) {
            m_text.character(u'&');
            ++m_pos;
            return;
        }
        m_text.character(found->character);
        m_pos += found->name.size();
    }

    QStringView m_html;
    qsizetype m_pos = 0;
    LaidOutText m_text;
};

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
    return HtmlReader(html).read();
}

QString HtmlCaption(const QStringList &lines)
{
    const auto htmlLine = std::find_if(
        lines.begin(), lines.end(), [](const QString &line) { return line.startsWith(u"<html", Qt::CaseInsensitive); });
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
