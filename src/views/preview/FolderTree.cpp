/*
 * Reads a folder from disk recursively, depth first, and mirrors it as tree widget nodes.
 */
#include "FolderTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QTreeWidgetItem>

namespace {

// NoDotAndDotDot keeps the recursion from entering the folder itself or its parent.
constexpr QDir::Filters kShown = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
constexpr QDir::SortFlags kOrder = QDir::Name | QDir::IgnoreCase;

} // namespace

void AddFolderTree(QTreeWidgetItem *parent, const QString &folder, const QIcon &folderIcon)
{
    const QDir dir(folder);
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | kShown, kOrder)) {
        auto *node = new QTreeWidgetItem(parent, {sub.fileName()});
        node->setIcon(0, folderIcon);
        // Timers and repaints can run here, so parent must stay alive until the whole call
        // returns.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!sub.isSymLink())
            AddFolderTree(node, sub.filePath(), folderIcon);
    }
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | kShown, kOrder))
        new QTreeWidgetItem(parent, {file.fileName()});
}
