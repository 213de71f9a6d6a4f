#include "ImageCapture.h"

#include "ItemAdmission.h"
#include "ItemIcons.h"
#include "SideCopy.h"

#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "core/SideFiles.h"
#include "core/items/FileNames.h"
#include "files/AtomicFile.h"
#include "files/SameContent.h"
#include "files/StorageError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray encodePng(const QImage &picture)
{
    if (picture.isNull())
        throw StorageError(QStringLiteral("The picture cannot be read"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw StorageError(QStringLiteral("The picture cannot be kept as PNG"));
    return png;
}

// Neither form of a side file may be taken: a plain one left from before side files were
// zipped belongs to an item too.
QString freeImageName(const QString &working)
{
    for (qint64 n = 1;; ++n) {
        const QString name = QStringLiteral("image%1.png").arg(n);
        if (!QFileInfo::exists(working + name) && !QFileInfo::exists(working + name + FileNames::ZippedFileSuffix))
            return name;
    }
}

// Writes the side file and stores its row; the code is the index of the new thumbnail.
bool storeSideFile(AppContext &context, const QString &name, const QByteArray &png, const ItemOrigin &origin)
{
    const QString path = context.folders.working + name;
    WriteFileAtomically(path, png);
    const qint32 code = ResolveIcon(context, path);
    QString measured;
    if (SideFilesZipped(context)) {
        // The size is measured on a plain copy while the side file itself is zipped.
        measured = context.folders.temp + name;
        WriteFileAtomically(measured, png);
        ZipSideFile(path, context.folders.working, ArchiveTarget::New);
    }
    return StoreItem(context, name, code, true, measured, 0, origin);
}

} // namespace

bool FilesEqual(const QString &a, const QString &b)
{
    return SameFileContent(a, b);
}

bool FindImageDuplicate(AppContext &context, const QByteArray &png)
{
    const QString temp = context.folders.temp;
    const QString saved = temp
                          + (QFileInfo::exists(temp + QStringLiteral("newimage.png")) ? QStringLiteral("theimage.png")
                                                                                      : QStringLiteral("newimage.png"));
    WriteFileAtomically(saved, png);
    if (SideFilesZipped(context))
        return false;
    const QFileInfoList files = QDir(context.folders.working).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &file : files) {
        // Only a file of the same size can be equal: most candidates cost no read.
        if (file.suffix().toLower() != u"png" || file.size() != png.size() || !FilesEqual(file.filePath(), saved))
            continue;
        const ItemTable &items = context.history.items();
        for (int row = 0; row < items.rowCount(); ++row) {
            if (items.row(row).caption == file.fileName()) {
                context.history.setCurrentRow(row);
                return true;
            }
        }
        return false;
    }
    return false;
}

bool StoreImageItem(AppContext &context, const QImage &picture, const ItemOrigin &origin)
{
    const QByteArray png = encodePng(picture);
    if (FindImageDuplicate(context, png))
        return true;
    const QString name = freeImageName(context.folders.working);
    return StoreWithSideCopy(context, name, ContentCode::PictureFile,
                             [&] { return storeSideFile(context, name, png, origin); });
}
