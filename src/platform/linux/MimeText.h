#pragma once

#include <QByteArray>
#include <QString>

// Text offered under a MIME type: UTF-16 with a byte-order mark (or, without one, when every
// other byte is zero), UTF-8 otherwise; invalid UTF-8 becomes replacement characters.
QString DecodeMimeText(const QByteArray &bytes);
