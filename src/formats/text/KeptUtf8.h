#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Makes UTF-8 into the text as the history keeps it (KeptText), in UTF-8: without white space at
// either end, each line followed by CR LF, without a leading byte-order mark. The pieces are
// converted as they are added, so that a copy of many megabytes arriving from another program is
// ready once its last piece is in, without a pass over all of it in UTF-16. Bytes that are not
// valid UTF-8 become U+FFFD, as decoding them would.
class KeptUtf8Builder
{
public:
    void append(QByteArrayView utf8);
    // The text; empty when it held nothing but white space. The builder is empty afterwards.
    QByteArray take();

private:
    QByteArray m_out;
    bool m_afterCr = false; // the last byte added was a CR: an LF next belongs to it
};

QByteArray KeptUtf8(QByteArrayView utf8);

// The length in UTF-16 code units of valid UTF-8, counted without decoding it.
qsizetype Utf16Length(QByteArrayView utf8);
