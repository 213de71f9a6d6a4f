#pragma once

#include <QIcon>
#include <QString>

class QTreeWidgetItem;

// Adds the tree under folder below parent: at every level the sub-folders first, each with the
// folder icon and its own tree, then the files, each by name. A link to a folder is listed but
// not entered, so that a link loop ends. Pending events run between entries (the user's input
// waits), so the window keeps painting while a large tree is read.
void AddFolderTree(QTreeWidgetItem *parent, const QString &folder, const QIcon &folderIcon);
