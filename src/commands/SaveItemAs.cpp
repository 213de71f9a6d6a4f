#include "SaveItemAs.h"

#include "SaveNames.h"
#include "SideFileSource.h"

#include "core/ItemKinds.h"
#include "core/Texts.h"
#include "core/items/ItemRecord.h"
#include "files/SideCopies.h"
#include "files/StorageError.h"
#include "formats/html/HtmlFormat.h"
#include "formats/rtf/RtfReader.h"
#include "formats/rtf/RtfWriter.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace {

constexpr qsizetype kTextChunk = 1 << 20;

StorageError cannotWrite(const QString &path, const QString &reason)
{
    return StorageError(TranslateText(QStringLiteral("The item could not be saved to")) + QStringLiteral(" ") + path
                        + QStringLiteral(": ") + reason);
}

// Replaces path with what write puts into the device, whole or not at all.
void writeReplacing(const QString &path, const std::function<void(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(path, file.errorString());
    write(file);
    // commit() alone would rename a file whose buffered end never reached a full disk.
    if (!file.flush() || !file.commit())
        throw cannotWrite(path, file.errorString());
}

void writeChecked(QIODevice &device, const QByteArray &bytes)
{
    if (device.write(bytes) != bytes.size())
        device.close(); // QSaveFile's commit then fails with the write error
}

// UTF-16 LE with a byte-order mark; every line ends with CR LF, whatever ended it before.
void writeText(QIODevice &device, const QString &text)
{
    writeChecked(device, QByteArrayLiteral("\xFF\xFE"));
    QString chunk;
    const auto flush = [&] {
        QByteArray bytes(reinterpret_cast<const char *>(chunk.utf16()), chunk.size() * 2);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
                std::swap(bytes[i], bytes[i + 1]);
        writeChecked(device, bytes);
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            chunk += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            chunk += c;
        }
        if (chunk.size() >= kTextChunk)
            flush();
    }
    flush();
}

// A desktop entry of type Link: what file managers open as the address.
QByteArray linkFileBytes(const QString &name, const QString &target)
{
    return QStringLiteral("[Desktop Entry]\nVersion=1.0\nType=Link\nName=%1\nURL=%2\n").arg(name, target).toUtf8();
}

QString linkTarget(const QString &caption)
{
    if (IsEmailAddress(caption))
        return QStringLiteral("mailto:") + ProposedEmailName(caption);
    return caption;
}

// Stored RTF in 7-bit text is written as it is; anything else is written anew, with every
// character that is not ASCII as an RTF escape, so the file reads the same whatever its reader.
QByteArray rtfFileBytes(const QString &content)
{
    const bool ascii = std::all_of(content.cbegin(), content.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (IsRtf(content) && ascii)
        return content.toLatin1();
    QTextDocument document;
    if (IsRtf(content))
        ReadRtf(content, document);
    else
        document.setPlainText(content);
    return WriteRtf(document);
}

bool replaceAllowed(Dialogs &dialogs, const QString &question)
{
    return dialogs.askYesNo(Question(question)) == Dialogs::Answer::Yes;
}

bool saveFolder(Dialogs &dialogs, const SideFileSource &sideFiles, const ItemRecord &item)
{
    const QString chosen = dialogs.chooseFolder();
    if (chosen.isEmpty())
        return false;
    const QString target = QDir(chosen).filePath(item.caption);
    const bool exists = QFileInfo::exists(target);
    if (exists && !replaceAllowed(dialogs, QStringLiteral("Folder exists, overwrite")))
        return false;
    const QString source = ReadySideFile(sideFiles, item);
    // Built beside the target and moved in whole: the old folder goes only once the copy is done.
    QTemporaryDir scratch(QDir(chosen).filePath(QStringLiteral(".stowit-save-XXXXXX")));
    if (!scratch.isValid())
        throw cannotWrite(target, scratch.errorString());
    const QString built = scratch.filePath(item.caption);
    CopyFolderTree(source, built, scratch.path());
    if (exists && !QDir(target).removeRecursively())
        throw cannotWrite(target, TranslateText(QStringLiteral("the folder there could not be removed")));
    if (!QDir().rename(built, target))
        throw cannotWrite(target, TranslateText(QStringLiteral("the copy could not be moved into place")));
    return true;
}

} // namespace

bool SaveItemAs(Dialogs &dialogs, const SideFileSource &sideFiles, const ItemRecord &item)
{
    if (item.contentType == ContentCode::Folder)
        return saveFolder(dialogs, sideFiles, item);
    const SaveProposal proposal = ProposedSaveName(item);
    QString path = dialogs.chooseSaveFile(proposal.name, proposal.extension);
    if (path.isEmpty())
        return false;
    if (item.contentType == ContentCode::Url && !path.endsWith(kLinkFileSuffix, Qt::CaseInsensitive))
        path += kLinkFileSuffix;
    if (QFileInfo::exists(path) && !replaceAllowed(dialogs, QStringLiteral("File exists, overwrite")))
        return false;
    if (QFileInfo(path).isDir())
        throw cannotWrite(path, TranslateText(QStringLiteral("a folder has that name")));
    switch (item.contentType) {
    case ContentCode::Text:
        writeReplacing(path, [&item](QIODevice &file) { writeText(file, item.theContent.toString()); });
        break;
    case ContentCode::RichText:
        writeReplacing(path,
                       [&item](QIODevice &file) { writeChecked(file, rtfFileBytes(item.theContent.toString())); });
        break;
    case ContentCode::Html:
        writeReplacing(path, [&item](QIODevice &file) {
            writeChecked(file, ParseHtmlFormat(item.theContent.toUtf8()).html.toUtf8());
        });
        break;
    case ContentCode::Url:
        writeReplacing(path, [&](QIODevice &file) {
            writeChecked(file, linkFileBytes(QFileInfo(path).completeBaseName(), linkTarget(item.caption)));
        });
        break;
    default: CopyFileReplacing(ReadySideFile(sideFiles, item), path); break;
    }
    return true;
}
