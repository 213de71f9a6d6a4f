#pragma once

#include "RtfParser.h"

#include <QString>

#include <memory>

class QTextDocument;

// Fills a text document from RTF a part at a time, reading the RTF as it goes, so that a long
// document can be shown while the rest of it is still being added. The document's content is
// replaced; the builder must not outlive it.
class RtfDocumentBuilder
{
public:
    RtfDocumentBuilder(QTextDocument &document, const QString &rtf);
    ~RtfDocumentBuilder();

    // Adds up to `parts` more paragraphs or tables; true once everything is in.
    bool addMore(int parts);

private:
    class Writer;
    QString m_rtf;
    RtfParser m_parser;
    bool m_parsed = false;
    RtfContent m_content; // read, not yet added
    size_t m_next = 0;
    std::unique_ptr<Writer> m_writer;
};
