#pragma once

#include <QByteArray>
#include <QString>

// The plain text of an RTF document. Paragraphs and line breaks become "\n" (none after the last
// paragraph), tabs and table cells "\t". Font, colour and style tables, document information,
// pictures, objects, headers, footers, field instructions and every "\*" destination are left
// out. Bytes written as \'hh are read in the document's code page (\ansicpg, 1252 by default),
// \uN in UTF-16 with its \ucN fallback skipped. Control characters other than "\n" and "\t"
// never reach the text, whatever they were written as. Damaged RTF (cut short, unbalanced
// braces, any depth of nesting) gives whatever text could be read. The tokens and control words
// are those of the formatted reader (RtfParser); only what they mean here differs.
QString RtfToPlainText(const QByteArray &rtf);
