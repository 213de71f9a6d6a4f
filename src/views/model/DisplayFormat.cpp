/*
 * Translates date and time patterns run by run into QDateTime's format letters and joins the two
 * with a space.
 */
#include "DisplayFormat.h"

namespace {

QString convert(const QString &pattern, bool twelveHour)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        // Tested before the single letters; otherwise the "a" would be quoted and the "m" taken
        // for a month.
        if (pattern.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("AP");
            i += 4;
            continue;
        }
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const QString letters = QString(run, c);
        switch (c.unicode()) {
        case 'd': out += letters; break;
        case 'm': out += QString(run, u'M'); break;
        case 'y': out += letters; break;
        // H counts to 23 whatever else the format holds: "hh:nn" becomes "HH:mm", and "h:nn ampm"
        // becomes "h:mm AP".
        case 'h': out += twelveHour ? QString(run, u'h') : QString(run, u'H'); break;
        case 'n': out += QString(run, u'm'); break;
        case 's': out += letters; break;
        default:
            // Quoted so that QDateTime prints these letters instead of reading them as format
            // codes.
            if (c.isLetter())
                out += u'\'' + pattern.mid(i, run) + u'\'';
            else
                out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

} // namespace

QString LastUsedDisplayFormat(const QString &dateFormat, const QString &timeFormat)
{
    // Has to be known before converting, because the hours can come before the marker.
    const bool twelveHour = timeFormat.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    return convert(dateFormat, false) + u' ' + convert(timeFormat, twelveHour);
}
