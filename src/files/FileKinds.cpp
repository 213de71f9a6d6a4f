/*
 * Sorts files into kinds, by a fixed list of extensions or, for text, by a look at the first
 * bytes.
 */
#include "FileKinds.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

constexpr qint64 kTextProbeBytes = 1000;

template<size_t N>
bool isListed(const std::array<const char *, N> &list, const QString &extension)
{
    const QString lower = extension.toLower();
    return std::any_of(list.begin(), list.end(), [&lower](const char *entry) { return lower == QLatin1String(entry); });
}

} // namespace

// A dot before the last "/" belongs to a folder: in "/a.b/c" the name starts at 5 and the dot is
// at 2, so the result is empty. A name such as ".profile" is its own extension.
QString LowerExtension(const QString &path)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= nameStart ? path.mid(dot).toLower() : QString();
}

bool IsImageExtension(const QString &extension)
{
    static constexpr std::array kList{".jpg", ".bmp", ".gif", ".jpeg", ".png", ".ico", ".wmf", ".emf"};
    return isListed(kList, extension);
}

bool IsMediaExtension(const QString &extension)
{
    static constexpr std::array kList{".avi",  ".wmv", ".wm",  ".mp3", ".asx", ".mpg",
                                      ".mpeg", ".swf", ".mp4", ".wav", ".flv"};
    return isListed(kList, extension);
}

bool IsOfficeExtension(const QString &extension)
{
    static constexpr std::array kList{".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx"};
    return isListed(kList, extension);
}

// An empty file counts as text, since none_of holds for an empty range.
bool IsTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kTextProbeBytes);
    // The cast keeps bytes from 0x80 up, as in UTF-8 letters, from comparing as negative numbers
    // where char is signed.
    return std::none_of(head.begin(), head.end(), [](char byte) { return static_cast<uchar>(byte) < 9; });
}
