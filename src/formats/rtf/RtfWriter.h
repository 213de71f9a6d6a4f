#pragma once

#include <QByteArray>

class QTextDocument;

// RTF of a text document, in 7-bit ASCII (other characters as \uN), with everything that
// ReadRtf reads: reading it back gives the same document. Pictures go as the RTF they were read
// from gave them; others as PNG.
QByteArray WriteRtf(const QTextDocument &document);
