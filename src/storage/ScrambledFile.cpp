/*
 * Turns lists of settings lines into UTF-16 text and back, and passes whole files through the
 * scrambler. Saving encodes the lines, scrambles the bytes in memory and hands them to the atomic
 * file write; loading runs the same steps in reverse. Both directions start from the key's initial
 * state, so a file has to be unscrambled from its first byte.
 */
#include "ScrambledFile.h"
#include "AtomicFile.h"
#include "Scrambler.h"
#include "SettingsDocument.h"

#include <QFileInfo>
#include <QStringDecoder>

QByteArray EncodeSettingsText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    QByteArray out;
    // Two bytes for the mark and two per UTF-16 unit: the single line "ab" becomes four units with
    // its line end, 10 bytes in all.
    out.reserve(2 + text.size() * 2);
    out.append('\xFF').append('\xFE');
    for (QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        out.append(char(u & 0xFF)).append(char(u >> 8));
    }
    return out;
}

// The leading mark picks the encoding; without one the bytes are read in the system's local
// encoding.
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
        text = QString::fromLocal8Bit(bytes);
    }
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // The line end after the last line leaves one empty piece: "a\r\nb\r\n" splits into "a", "b"
    // and "". Only that one is dropped, so a real empty last line survives.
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

// data is taken by value because it is scrambled in place; the caller's bytes stay plain.
void SaveScrambledBytes(const QString &path, QByteArray data)
{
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

// Without a file the document keeps the lines it has.
void LoadSettingsFile(SettingsDocument &document, const QString &path)
{
    QStringList lines;
    if (!QFileInfo(path).isFile())
        return;
    LoadScrambledText(lines, path);
    document.setLines(lines);
}
