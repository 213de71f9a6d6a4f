#pragma once

#include "RtfContent.h"

#include <QStringView>

#include <memory>

// Reads RTF into paragraphs and tables with the formatting a text document can show: fonts,
// sizes, bold, italic, underline, strike-through, colours, super- and subscript, hyperlinks,
// paragraph alignment, indents and spacing, line breaks, lists (\ls with the list tables, and the
// older \pn) and simple tables. Bytes written as \'hh are read in the code page of the font's
// charset (\ansicpg otherwise), \uN as UTF-16 with its \ucN fallback skipped; characters beyond
// ASCII in the text are taken as they are. Pictures that Qt can read (PNG and JPEG blips) are
// runs of their own at the size the RTF asks for; other pictures (metafiles, bitmaps without a
// file header), objects, headers, footers, notes and every unknown "\*" destination are left
// out. Damaged RTF gives what could be read.
RtfContent ParseRtf(QStringView rtf);

// Whether ParseRtf leaves out something that a reader of the document sees: a picture that Qt
// cannot read, an object, a header or footer, a note or comment, a drawn shape. A document made
// from the RTF and written again would lose it. (Document information, style sheets and other
// bookkeeping are no such part.)
bool RtfLeavesOutContent(QStringView rtf);

// The same, a part at a time. The RTF text must outlive the parser.
class RtfParser
{
public:
    explicit RtfParser(QStringView rtf);
    ~RtfParser();

    // Reads on for about `characters` more characters; true once the RTF is read to its end.
    bool readMore(qsizetype characters);
    // The paragraphs and tables read completely so far, taken out.
    RtfContent takeContent();
    // What RtfLeavesOutContent tells, for what was read so far.
    bool leftOutContent() const;

private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};
