#pragma once

#include "core/items/ItemContent.h"
#include "formats/text/LineEnds.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class AppContext;

// Where an item comes from. A clipboard change brings the process that owned the clipboard when it
// arrived and whether the program's own write caused it; an item dropped or added by hand takes
// the clipboard's owner at the time it is stored.
struct ItemOrigin
{
    static constexpr qint64 kOwnerNow = -1;
    qint64 clipboardOwner = kOwnerNow;
    bool fromWithin = false;
    QString ownerName; // as looked up at arrival; empty: looked up from clipboardOwner now
    // A saved file as it was copied apart when the save was over: kept in place of the file.
    QString savedCopy;
};

// The one way into the item table. Finds the source application, refuses it when
// AppsNotToStore names it, makes room under the item and size limits, builds the row by content
// type and posts it (which saves). Returns true when a row was stored; it is then the current
// row. The row with the identifier keptId (an item kept a moment ago in the same event) is never
// pruned. The source application is that of origin. Throws StorageError (an invalid AppsNotToStore expression, a side file that cannot be
// deleted, a size that cannot be read).
bool StoreItem(AppContext &context, const QString &content, qint32 contentType, bool refresh, const QString &extra = {},
               qint32 keptId = 0, const ItemOrigin &origin = {});
// The same with the content as the row keeps it, made already (by FindItemByContent's caller):
// a content of tens of megabytes is converted and hashed once.
bool StoreItem(AppContext &context, const QString &content, const ItemContent &stored, qint32 contentType, bool refresh,
               const QString &extra = {}, qint32 keptId = 0, const ItemOrigin &origin = {});

// The same for a text as the history keeps it (KeptUtf8), stored as Text or Url without being
// decoded whole: the caption comes from its first lines.
bool StoreKeptText(AppContext &context, const ItemContent &kept, qint32 contentType, const ItemOrigin &origin);

// True when a row of one of the content types holds exactly this content; the first such row is
// then the current row. Otherwise the current row stays where it was.
bool FindItemByContent(AppContext &context, const ItemContent &content, std::initializer_list<qint32> contentTypes);

// What the history holds, in KB: the item table as written whole (not the records that saves
// added since) and the side files; scratch space, kept versions and the other settings files do
// not count, since deleting items cannot make them smaller. With a bound above 0 the sum may stop
// once past the bound.
qint64 HistorySizeKB(const AppContext &context, qint64 bound = 0);

// Deletes the oldest unprotected items (side files first) until LimitItems leaves room for one
// more and the history fits in LimitKB. Protected items and the row keptId are never deleted.
void PruneToLimits(AppContext &context, qint32 keptId = 0);

// The executable name of the process that owned the clipboard (origin's, or the owner now); the
// program's own name when it cannot be told.
QString GetSourceApplication(AppContext &context, const ItemOrigin &origin = {});
QString GetForegroundWindowTitle(AppContext &context);

// The lines of a text as the item table keeps them: split at CR LF, CR or LF.
QStringList SplitLines(const QString &text);
// The lines joined again, each followed by CR LF.
QString JoinLines(const QStringList &lines);
