#include "RtfReader.h"

#include "RtfDocumentBuilder.h"

#include <QTextCursor>
#include <QTextDocument>

#include <limits>

bool IsRtf(QStringView text)
{
    return text.startsWith(QLatin1String("{\\rtf"));
}

void ReadRtf(QStringView rtf, QTextDocument &document)
{
    RtfDocumentBuilder builder(document, rtf.toString());
    QTextCursor batch(&document);
    // One edit block: the layout follows once, not after every run.
    batch.beginEditBlock();
    builder.addMore(std::numeric_limits<int>::max());
    batch.endEditBlock();
}
