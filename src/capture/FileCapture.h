#pragma once

#include "ItemAdmission.h"

class AppContext;

// Keeps a copied, dropped or saved file or folder as an item with a copy in the working folder.
// True when it was kept, was kept already (that item is then the current row) or its copy was
// refreshed as a new version; false when a setting, a size limit, the user's answer to the size
// warning or its place refused it, or when the path is neither a file nor a folder (gone since,
// a FIFO, a device). A file kept before that the program's own write puts on the clipboard
// again stays as it is. Throws StorageError when a copy, an archive or a version cannot be made.
bool StoreFileItem(AppContext &context, const QString &path, const ItemOrigin &origin = {});

// StoreFileItem for each path in order; the result is that of the last one.
bool StoreFileItems(AppContext &context, const QStringList &paths, const ItemOrigin &origin = {});
