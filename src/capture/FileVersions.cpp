#include "FileVersions.h"

#include "core/AppContext.h"
#include "core/ItemSideFiles.h"
#include "core/SettingKeys.h"
#include "files/SideCopies.h"
#include "files/StorageError.h"
#include "files/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct Version
{
    qint64 number;
    QString fileName;
};

// Highest number first. Only "n;name" with a plain number is a version of this item: "0;x;name"
// belongs to "x;name".
std::vector<Version> versionsOf(const QString &folder, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("^(0|[1-9][0-9]{0,17});") + QRegularExpression::escape(name)
                                     + u'$');
    std::vector<Version> found;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files) {
        const QRegularExpressionMatch match = pattern.match(file);
        if (match.hasMatch())
            found.push_back({match.captured(1).toLongLong(), file});
    }
    std::sort(found.begin(), found.end(), [](const Version &a, const Version &b) { return a.number > b.number; });
    return found;
}

void removeVersion(const QString &path)
{
    if (!QFile::remove(path))
        throw StorageError(QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(path)));
}

QString versionName(qint64 number, const QString &name)
{
    return QString::number(number) + u';' + name;
}

// The kept copy as version 0: the plain file, or its archive's entry while it is zipped. An item
// whose copy is gone has nothing to keep.
void keepCurrentCopy(const AppContext &context, const QString &name, const QString &target)
{
    const SideFile current = SideFileOf(context, name, SideKind::File);
    if (current.zipped)
        ExtractZipEntry(current.path, name, target);
    else if (!current.path.isEmpty())
        LinkOrCopyFile(current.path, target);
}

} // namespace

void RotateFileVersions(AppContext &context, const QString &name)
{
    const QString folder = context.folders.versions;
    const qint64 toKeep = Preferences::FileVersionsToKeep.read(context.settings);
    // Highest first, so that each renamed version's new place has already been moved or removed.
    for (const Version &version : versionsOf(folder, name)) {
        const QString path = folder + version.fileName;
        if (version.number < toKeep - 2) {
            const QString moved = folder + versionName(version.number + 1, name);
            if ((QFileInfo::exists(moved) && !QFile::remove(moved)) || !QFile::rename(path, moved))
                throw StorageError(QStringLiteral("Cannot rename %1").arg(QDir::toNativeSeparators(path)));
        } else {
            removeVersion(path);
        }
    }
    if (toKeep >= 2)
        keepCurrentCopy(context, name, folder + versionName(0, name));
}

QStringList FileVersionPaths(const QString &versionsFolder, const QString &name)
{
    const std::vector<Version> versions = versionsOf(versionsFolder, name);
    QStringList paths;
    for (auto it = versions.rbegin(); it != versions.rend(); ++it)
        paths << QDir(versionsFolder).filePath(it->fileName);
    return paths;
}
