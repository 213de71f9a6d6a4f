#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class AppContext;
struct ItemOrigin;

// Keeps a picture as an image item: a PNG side file "image" n ".png" with the lowest free n,
// zipped when ZipFolder is on. True when it was stored, or when an identical picture is kept
// already (that item is then the current row); false when StoreItem refused it, which leaves
// no side file. A picture that cannot be had (null: unreadable or too large to hold) throws
// StorageError, as does a side file that cannot be written.
bool StoreImageItem(AppContext &context, const QImage &picture, const ItemOrigin &origin);

// True when a PNG file directly in the working folder has exactly these bytes and an item is
// named after it; that item is then the current row. Never with zipped side files.
bool FindImageDuplicate(AppContext &context, const QByteArray &png);

// Both files have the same size and the same bytes.
bool FilesEqual(const QString &a, const QString &b);
