#pragma once

#include <QTextListFormat>

// The number formats of RTF list levels (\levelnfcN) that a text document's lists can show.
QTextListFormat::Style ListStyleOfNumberFormat(int levelNumberFormat);
int NumberFormatOfListStyle(QTextListFormat::Style style);
