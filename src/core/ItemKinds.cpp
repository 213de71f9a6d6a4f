#include "ItemKinds.h"

#include <algorithm>

namespace {

bool isAddressChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
        || u == u'.' || u == u'_';
}

} // namespace

bool IsUrl(QStringView text)
{
    for (const auto prefix : {u"ftp://", u"https://", u"http://", u"www."}) {
        if (text.startsWith(QStringView(prefix)))
            return true;
    }
    return false;
}

bool IsEmailAddress(QStringView text)
{
    QStringView s(text);
    if (s.endsWith(u'>')) {
        s.chop(1);
        s = s.sliced(s.indexOf(u'<') + 1);
    }
    const qsizetype at = s.indexOf(u'@');
    if (at < 0)
        return false;
    const QStringView local = s.first(at);
    const QStringView domain = s.sliced(at + 1);
    if (local.isEmpty() || domain.size() < 5)
        return false;
    const qsizetype dot = domain.indexOf(u'.');
    if (dot < 0 || dot + 1 > domain.size() - 2)
        return false;
    return std::all_of(local.begin(), local.end(), isAddressChar)
        && std::all_of(domain.begin(), domain.end(), isAddressChar);
}

QString CaptionOf(QStringView line)
{
    constexpr qsizetype kLongest = 255;
    QString caption;
    caption.reserve(std::min(line.size(), kLongest));
    for (const QChar c : line) {
        // A caption is short: the rest of a long line is never looked at.
        if (caption.size() == kLongest)
            break;
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Separator_Line
            && category != QChar::Separator_Paragraph)
            caption += c;
        else if (c.isSpace())
            caption += u' ';
    }
    return caption;
}

QString TextCaption(QStringView text)
{
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        QString caption = CaptionOf(text.sliced(start, end - start));
        if (!caption.trimmed().isEmpty())
            return caption;
        start = end + 1;
    }
    return {};
}
