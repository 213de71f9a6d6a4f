#pragma once

#include <QByteArray>
#include <QString>

// RTF is 7-bit text as a rule; some writers put UTF-8 in it, others raw bytes of their code page,
// which are kept one to one (as Latin-1) rather than lost to replacement characters.
QString RtfFromBytes(const QByteArray &bytes);

// The bytes RtfFromBytes read the text from. Only a text that both readings give (UTF-8 whose
// characters all lie below U+0100, such as "é") is ambiguous: it goes back as code page bytes,
// which is how RTF readers take bytes beyond ASCII.
QByteArray RtfToBytes(const QString &rtf);
