/*
 * Picks a decoder from the bytes themselves. DecodeMimeText tries the byte-order mark, then the
 * zero-byte pattern, then UTF-8; DecodeUtf16Text has only the byte order to settle.
 */
#include "MimeText.h"

#include <QStringDecoder>

namespace {

bool looksLikeUtf16LE(const QByteArray &bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    // Checks the high bytes of the first 32 units: "A\0B\0" passes, "AB" fails at "B", and so does
    // a character above U+00FF.
    for (qsizetype i = 1; i < bytes.size() && i < 64; i += 2)
        if (bytes[i] != '\0')
            return false;
    return true;
}

} // namespace

QString DecodeMimeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decode(QStringDecoder::Utf16); // honours the mark
        return decode(bytes);
    }
    if (looksLikeUtf16LE(bytes)) {
        QStringDecoder decode(QStringDecoder::Utf16LE);
        return decode(bytes);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromUtf8(bytes);
}

QString DecodeUtf16Text(const QByteArray &bytes)
{
    const bool marked = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    QStringDecoder decode(marked ? QStringDecoder::Utf16 : QStringDecoder::Utf16LE);
    return decode(bytes);
}
