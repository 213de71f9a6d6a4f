#include "FileCapture.h"

#include "FileAdmission.h"
#include "FileVersions.h"
#include "ItemAdmission.h"
#include "ItemIcons.h"
#include "SideCopy.h"

#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "files/FileNameCase.h"
#include "files/FileSystem.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Captions of file items are the names of their side copies; folders are paths.
bool sameFileName(const QString &a, const QString &b)
{
    return a.compare(b, FileNameCase()) == 0;
}

// Makes the first item with this caption (and, when given, this source folder) the current
// row; false when there is none.
bool locate(AppContext &context, const QString &caption, const QString &folder = {})
{
    const ItemTable &items = context.history.items();
    for (int row = 0; row < items.rowCount(); ++row) {
        const ItemRecord &item = items.row(row);
        if (sameFileName(item.caption, caption) && (folder.isEmpty() || sameFileName(item.copiedFrom, folder))) {
            context.history.setCurrentRow(row);
            return true;
        }
    }
    return false;
}

// The side copy is made from the file, or moved in from the copy taken of it when it was saved.
void keepSideCopy(AppContext &context, const QString &path, const QString &name, bool isFolder,
                  const ItemOrigin &origin)
{
    if (origin.savedCopy.isEmpty())
        KeepSideCopy(context, path, name, isFolder);
    else
        KeepSideCopy(context, origin.savedCopy, name, isFolder, CopySource::Scratch);
}

// A new item: its copy, then its row.
bool storeNew(AppContext &context, const QString &path, const QString &name, const QString &content, bool isFolder,
              const QString &extra, const ItemOrigin &origin)
{
    return StoreWithSideCopy(context, name, isFolder ? ContentCode::Folder : ContentCode::GenericFile, [&] {
        keepSideCopy(context, path, name, isFolder, origin);
        const qint32 code = isFolder ? ContentCode::Folder : ResolveIcon(context, path);
        return StoreItem(context, content, code, true, extra, 0, origin);
    });
}

// Kept again from the same place: the copy is refreshed, a file's older copy becomes a version.
void refresh(AppContext &context, const QString &path, const QString &name, bool isFolder, const ItemOrigin &origin)
{
    if (!isFolder)
        RotateFileVersions(context, name);
    keepSideCopy(context, path, name, isFolder, origin);
}

// A name that another file or folder holds: the first free numbered name, or the numbered copy
// of this same file kept before.
bool storeNumbered(AppContext &context, const QString &path, const QString &name, const QString &folder, bool isFolder,
                   const ItemOrigin &origin)
{
    const qsizetype dot = isFolder ? -1 : name.lastIndexOf(u'.');
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    QString numbered;
    for (qint64 l = 1;; ++l) {
        numbered = base + QString::number(l) + extension;
        if (!SideNameTaken(context, numbered, isFolder))
            break;
        if (!isFolder && locate(context, numbered, folder)) {
            refresh(context, path, numbered, false, origin);
            return true;
        }
    }
    return storeNew(context, path, numbered, folder + numbered, isFolder, path, origin);
}

} // namespace

bool StoreFileItem(AppContext &context, const QString &path, const ItemOrigin &origin)
{
    const QFileInfo source(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const bool isFolder = source.isDir();
    const QString name = source.fileName();
    if ((!isFolder && !source.isFile()) || name.isEmpty() || IsOnPseudoFileSystem(source.filePath()))
        return false;
    const QString p = source.filePath();
    if (RefusedBySettingsOrLimits(context, p, isFolder) || RefusedByPlace(context, p, isFolder)
        || RefusedBySizeWarning(context, p, isFolder))
        return false;

    const QString folder = WithTrailingSeparator(source.path());
    if (!locate(context, name)) {
        // A name that no item holds can still be taken on disk, by a file left behind or by the
        // archive of an item whose name is its start.
        if (SideNameTaken(context, name, isFolder))
            return storeNumbered(context, p, name, folder, isFolder, origin);
        return storeNew(context, p, name, p, isFolder, {}, origin);
    }
    if (origin.fromWithin)
        return true;
    if (sameFileName(folder, context.folders.working))
        return false;
    if (locate(context, name, folder)) {
        refresh(context, p, name, isFolder, origin);
        return true;
    }
    return storeNumbered(context, p, name, folder, isFolder, origin);
}

bool StoreFileItems(AppContext &context, const QStringList &paths, const ItemOrigin &origin)
{
    bool lastKept = false;
    for (const QString &path : paths)
        lastKept = StoreFileItem(context, path, origin);
    return lastKept;
}
