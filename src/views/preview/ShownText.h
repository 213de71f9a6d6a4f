#pragma once

#include <QString>

// Plain text as the text box shows it, in a form it lays out without holding up the window:
// lines longer than kLongestShownLine are broken (at a space where there is one), and of a text
// longer than kMostShownCharacters only the start is shown, followed by a note. Only the display
// changes: copies are made from the stored item.
constexpr qsizetype kLongestShownLine = 2000;
constexpr qsizetype kMostShownCharacters = 2'000'000;

QString ShownText(const QString &text);
