/*
 * Converts settings text between lines and encoded bytes, and reads or writes those bytes in
 * scrambled form. Loading unscrambles the whole file, decodes it and splits it into lines; saving
 * runs the same steps backwards. Scrambling works in place and starts from the key's initial state
 * for each file, so both directions must cover the file from its first byte.
 */
#include "ScrambledFile.h"

#include "SettingsDocument.h"

#include "files/AtomicFile.h"
#include "storage/Scrambler.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Files written by hand or by older versions: UTF-8 when the bytes are valid UTF-8, otherwise
// the Windows Western code page they were saved in.
QString decodeWithoutMark(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // The error state is known only after the bytes have been decoded, so the text is made first
    // and dropped if it proves invalid.
    if (!utf8.hasError())
        return text;
    QStringDecoder western("windows-1252");
    return western.isValid() ? QString(western(bytes)) : QString::fromLatin1(bytes);
}

} // namespace

QByteArray EncodeSettingsText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    QByteArray out;
    out.reserve(2 + text.size() * 2);
    out.append('\xFF').append('\xFE');
    for (QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        // Low byte first, whatever the machine's own byte order: U+0041 becomes 41 00, matching
        // the FF FE mark.
        out.append(char(u & 0xFF)).append(char(u >> 8));
    }
    return out;
}

QStringList DecodeSettingsText(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decode(QStringDecoder::Utf16LE);
        text = decode(QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decode(QStringDecoder::Utf16BE);
        text = decode(QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else {
        text = decodeWithoutMark(bytes);
    }
    // CR LF stands first in the pattern; otherwise each such line end would match as two and yield
    // an extra empty line.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The end of the last line leaves an empty piece after it: "a\r\n" splits into "a" and "".
    // Just one is removed, so blank lines at the end survive apart from that.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray LoadScrambledBytes(const QString &path)
{
    QByteArray data = ReadWholeFile(path);
    auto *bytes = reinterpret_cast<std::uint8_t *>(data.data());
    UnscrambleBytes(bytes, bytes, data.size(), kFileKey, kFileKey.initialState);
    return data;
}

void SaveScrambledBytes(const QString &path, QByteArray data)
{
    // The array is passed by value and data() detaches it, so scrambling in place leaves the
    // caller's bytes unchanged.
    auto *bytes = reinterpret_cast<std::uint8_t *>(data.data());
    ScrambleBytes(bytes, bytes, data.size(), kFileKey, kFileKey.initialState);
    WriteFileAtomically(path, data);
}

void LoadScrambledText(QStringList &lines, const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    lines = DecodeSettingsText(LoadScrambledBytes(path));
}

void SaveScrambledText(const QStringList &lines, const QString &path)
{
    SaveScrambledBytes(path, EncodeSettingsText(lines));
}

void LoadSettingsFile(SettingsDocument &document, const QString &path)
{
    QStringList lines;
    // Without this return a missing file would replace the document's contents with an empty list
    // of lines.
    if (!QFileInfo(path).isFile())
        return;
    LoadScrambledText(lines, path);
    document.setLines(lines);
}
