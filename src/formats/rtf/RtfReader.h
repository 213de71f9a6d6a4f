#pragma once

#include <QStringView>

class QTextDocument;

// Whether a text is RTF: it begins with "{\rtf".
bool IsRtf(QStringView text);

// Replaces the document's content with the RTF's text and formatting (ParseRtf says what is
// read). Tables keep their column widths and get a thin grid.
void ReadRtf(QStringView rtf, QTextDocument &document);
