/*
 * Decides from a path alone whether a saved file may be kept. of() gathers the folders, the trash
 * and the extension list into one plain value, and accepts() then tests each path against that
 * value without going back to the settings or the disk. The folder tests compare in the letter
 * case mode of FileNameCase(), while extensions are lowered on both sides.
 */
#include "FileVersionFilter.h"

#include "core/DataFolders.h"
#include "core/SettingKeys.h"
#include "files/FileNameCase.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Keeps the closing slash: "/a/b/x.txt" gives "/a/b/". Without a slash lastIndexOf() is -1 and the
// result is empty.
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

// Only the last dot counts, so "a.tar.GZ" gives ".gz", and a dot file such as ".profile" is all
// extension.
QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

// Volume trash folders (.Trash-1000, .Trash) sit at the top of a file system.
bool inTrash(const QString &path, const QString &homeTrash)
{
    return path.startsWith(homeTrash, FileNameCase()) || path.contains(QLatin1String("/.Trash-"))
           || path.contains(QLatin1String("/.Trash/"));
}

} // namespace

FileVersionFilter FileVersionFilter::of(const SettingsDocument &settings, const DataFolders &folders)
{
    FileVersionFilter filter;
    filter.workingFolder = folders.working;
    filter.trash = HomeTrashFolder();
    filter.selectedFolders = Preferences::SelectedFolders.read(settings);
    filter.extensions = Preferences::SelectedExtensions.read(settings);
    // accepts() requires a listed extension, so an empty list would turn every file away.
    if (filter.extensions.isEmpty())
        filter.extensions = Preferences::BuiltInExtensions();
    for (QString &extension : filter.extensions)
        extension = extension.toLower();
    return filter;
}

bool FileVersionFilter::accepts(const QString &path) const
{
    if (path.trimmed().isEmpty())
        return false;
    const QString folder = folderOf(path);
    const QString name = path.mid(folder.size());
    if (folder.startsWith(workingFolder, FileNameCase()) || inTrash(path, trash) || IsEditorScratchFile(name))
        return false;
    if (!selectedFolders.isEmpty() && !selectedFolders.contains(folder, FileNameCase()))
        return false;
    return extensions.contains(extensionOf(name));
}

bool IsEditorScratchFile(const QString &fileName)
{
    static const QRegularExpression scratch(QStringLiteral(R"(^(\.goutputstream-.*|lu.*\.tmp|\..*\.sw[a-p]|.*~)$)"));
    if (scratch.match(fileName).hasMatch())
        return true;
    // vim's probe for whether it may create files: 4913, or 123 more while that one exists.
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{3,8}$"));
    if (!digits.match(fileName).hasMatch())
        return false;
    const qint64 probe = fileName.toLongLong();
    // Matches 4913, 5036, 5159 and so on. The pattern's limit of nine digits keeps the conversion
    // from overflowing.
    return probe >= 4913 && (probe - 4913) % 123 == 0;
}

QString HomeTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/");
}
