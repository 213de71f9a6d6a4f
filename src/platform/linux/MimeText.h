#pragma once

#include <QByteArray>
#include <QString>

// Text offered under a MIME type: UTF-16 with a byte-order mark (or, without one, when every
// other byte is zero), UTF-8 otherwise; invalid UTF-8 becomes replacement characters.
QString DecodeMimeText(const QByteArray &bytes);
// Text offered as UTF-16 (text/plain;charset=utf-16): byte order by its mark, little-endian
// without one, as X11 clients write it.
QString DecodeUtf16Text(const QByteArray &bytes);
