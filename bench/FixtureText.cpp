/*
 * Builds made-up prose, single lines, web addresses, file names and HTML pages from a small word
 * list. The draws come from the one generator passed in by reference, so each call moves it on and
 * a text depends on the calls before it as well as on the seed. appendWords fills in the running
 * text and may overshoot by part of a word; prose and sentence then trim the excess with cutTo,
 * while htmlDocument keeps it.
 */
#include "FixtureText.h"

#include <array>

namespace {

// A few words outside ASCII, so that texts also take the multi-byte paths of the stream.
constexpr std::array kWords{
    u"the",      u"of",       u"and",      u"to",       u"in",       u"is",       u"for",     u"on",       u"with",
    u"that",     u"as",       u"it",       u"be",       u"by",       u"this",     u"are",     u"from",     u"at",
    u"or",       u"an",       u"will",     u"we",       u"can",      u"all",      u"your",    u"not",      u"has",
    u"meeting",  u"project",  u"report",   u"please",   u"review",   u"attached", u"version", u"release",  u"server",
    u"client",   u"update",   u"draft",    u"budget",   u"invoice",  u"customer", u"order",   u"delivery", u"schedule",
    u"team",     u"deadline", u"config",   u"value",    u"return",   u"function", u"error",   u"warning",  u"build",
    u"install",  u"package",  u"folder",   u"document", u"summary",  u"question", u"answer",  u"thanks",   u"regards",
    u"tomorrow", u"Monday",   u"Friday",   u"morning",  u"address",  u"phone",    u"number",  u"account",  u"password",
    u"reset",    u"login",    u"network",  u"database", u"table",    u"index",    u"query",   u"result",   u"memory",
    u"speed",    u"design",   u"layout",   u"window",   u"button",   u"click",    u"copy",    u"paste",    u"history",
    u"search",   u"filter",   u"note",     u"reminder", u"calendar", u"event",    u"image",   u"picture",  u"link",
    u"page",     u"article",  u"news",     u"2023",     u"2024",     u"42",       u"100",     u"v2.3",     u"#17",
    u"(see",     u"below)",   u"e.g.",     u"i.e.",     u"etc.",     u"café",     u"naïve",   u"Größe",    u"déjà",
    u"São",      u"€20",      u"Ångström", u"résumé",
};

constexpr std::array kHosts{
    u"docs.example.org", u"news.example.com", u"shop.example.net", u"wiki.example.org",
    u"mail.example.com", u"code.example.dev", u"maps.example.com", u"blog.example.io",
};

constexpr std::array kExtensions{u"pdf", u"odt", u"xlsx", u"txt", u"zip", u"png", u"jpg", u"mp3", u"cpp", u"csv"};

// Cuts text to at most `length` characters without leaving a line break or blank at its end.
void cutTo(QString &text, qsizetype length)
{
    // The cut may fall inside a word or between CR and LF. isSpace also covers a CR left alone, so
    // the loop removes it, and the result can be shorter than `length`.
    text.truncate(length);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
}

} // namespace

QStringView FixtureText::word()
{
    // The view refers to a string literal, so it stays valid without a copy.
    return PickOne(m_random, kWords);
}

// Adds whole words until at least `length` characters have been appended, counted from the present
// end of `out`, so earlier content does not count. A lineLength of 0 means no line breaks.
void FixtureText::appendWords(QString &out, int length, int lineLength)
{
    const qsizetype end = out.size() + length;
    qsizetype lineStart = out.size();
    while (out.size() < end) {
        if (out.size() > lineStart) {
            // A line breaks only after it has reached its length, so it may run past it: with 40,
            // a line of 38 still takes another word. The next line then draws its own length of 40
            // to 120.
            if (lineLength > 0 && out.size() - lineStart >= lineLength) {
                out += u"\r\n";
                lineStart = out.size();
                lineLength = 40 + m_random.bounded(81);
            } else {
                out += u' ';
            }
        }
        out += word();
    }
}

QString FixtureText::prose(int length)
{
    QString text;
    text.reserve(length + 16);
    // Two characters are held back for the closing CR LF, so prose(200) gives at most 200.
    appendWords(text, length - 2, 40 + m_random.bounded(81));
    cutTo(text, length - 2);
    text += u"\r\n";
    return text;
}

QString FixtureText::sentence(int length)
{
    QString text;
    // The spare room takes the word that runs past the end before it is cut.
    text.reserve(length + 16);
    appendWords(text, length, 0);
    cutTo(text, length);
    return text;
}

QString FixtureText::webAddress()
{
    // One draw per statement: argument evaluation order would make the text compiler-dependent.
    QString address = QStringLiteral("https://");
    address += PickOne(m_random, kHosts);
    address += u'/';
    address += word();
    address += u'/';
    address += word();
    address += u'-';
    address += word();
    address += u'-';
    address += QString::number(m_random.bounded(1000));
    return address;
}

QString FixtureText::fileName()
{
    // As in webAddress, each draw has its own statement, because the order of draws decides the
    // name.
    QString name(word().toString());
    name += u'-';
    name += word();
    name += u'-';
    name += QString::number(m_random.bounded(1000));
    name += u'.';
    name += PickOne(m_random, kExtensions);
    return name;
}

QString FixtureText::htmlDocument(int length, const QString &sourceAddress, const QString &heading)
{
    static const QString tail = QStringLiteral("<!--EndFragment-->\r\n</body>\r\n</html>\r\n");
    QString html;
    html.reserve(length + 1024);
    // The two-argument arg fills both places in one pass, so a percent sign in the address cannot
    // be taken for a place marker.
    html += QStringLiteral("Version:0.9\r\nSourceURL:%1\r\n<html>\r\n<body>\r\n<!--StartFragment--><h1>%2</h1>\r\n")
                .arg(sourceAddress, heading);
    // The tail is counted in advance. The last paragraph is added whole, so the page can pass
    // `length` by up to one paragraph; a very small length gives the heading without paragraphs.
    while (html.size() + tail.size() < length) {
        html += u"<p>";
        appendWords(html, 200 + m_random.bounded(600), 60 + m_random.bounded(61));
        if (m_random.bounded(4) == 0) {
            // Drawn ahead of the link text: as two arguments of one call, their order would be
            // left open.
            const QString target = webAddress();
            html += QStringLiteral(" <a href=\"%1\">%2</a>").arg(target, word());
        }
        html += u"</p>\r\n";
    }
    html += tail;
    return html;
}
