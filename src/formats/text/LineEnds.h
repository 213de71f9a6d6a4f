#pragma once

#include <QString>
#include <QStringView>

// Every line of the text followed by CR LF, the last one too; lines end at CR LF, CR or LF. The
// same as joining the text's lines, in one pass without a list of lines: a large copy would
// otherwise be taken apart and put together line by line.
QString WithCrLfLineEnds(QStringView text);

// Plain text as the history keeps it: without white space at either end, each line followed by
// CR LF; empty when nothing but white space. A text already in that form comes back as it is,
// without a copy. (A copy arriving in UTF-8 is made so by KeptUtf8Builder instead.)
QString KeptText(const QString &text);
