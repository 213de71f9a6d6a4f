#pragma once

#include <QByteArray>

class QTextDocument;

// RTF of a text document, in 7-bit ASCII (other characters as \uN), with everything that
// ReadRtf reads: reading it back gives the same document.
QByteArray WriteRtf(const QTextDocument &document);
