/*
 * Translates between RTF's list number formats and Qt's list styles by searching one table in
 * either direction, with whatever it lacks read as a bullet.
 */
#include "RtfListStyles.h"

#include <array>
#include <utility>

namespace {

constexpr int kBullet = 23;

constexpr std::array<std::pair<int, QTextListFormat::Style>, 6> kStyles{{
    {0, QTextListFormat::ListDecimal},
    {1, QTextListFormat::ListUpperRoman},
    {2, QTextListFormat::ListLowerRoman},
    {3, QTextListFormat::ListUpperAlpha},
    {4, QTextListFormat::ListLowerAlpha},
    {kBullet, QTextListFormat::ListDisc},
}};

} // namespace

QTextListFormat::Style ListStyleOfNumberFormat(int levelNumberFormat)
{
    for (const auto &[format, style] : kStyles)
        if (format == levelNumberFormat)
            return style;
    return QTextListFormat::ListDisc;
}

int NumberFormatOfListStyle(QTextListFormat::Style style)
{
    for (const auto &[format, listStyle] : kStyles)
        if (listStyle == style)
            return format;
    // Square and circle bullets end here too, as only the disc has a row.
    return kBullet;
}
