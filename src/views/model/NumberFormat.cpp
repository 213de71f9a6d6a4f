/*
 * Formats a number by finding the first run of number characters in the pattern, letting QLocale
 * write the value and putting the text around the run back.
 */
#include "NumberFormat.h"

#include <QLocale>

namespace {

bool isNumberChar(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

} // namespace

QString FormatNumber(const QString &pattern, double value)
{
    qsizetype start = 0;
    while (start < pattern.size() && !isNumberChar(pattern[start]))
        ++start;
    qsizetype end = start;
    while (end < pattern.size() && isNumberChar(pattern[end]))
        ++end;
    const QStringView number = QStringView(pattern).sliced(start, end - start);
    const qsizetype point = number.indexOf(u'.');
    // For ",0.00" this gives 2 decimals; ",0 Items" has no point and gives 0.
    const int decimals = point < 0 ? 0 : int(number.sliced(point + 1).count(u'0'));

    QLocale locale;
    locale.setNumberOptions(number.contains(u',') ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return pattern.first(start) + locale.toString(value, 'f', decimals) + pattern.sliced(end);
}
