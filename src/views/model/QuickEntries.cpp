/*
 * Turns item identifiers into list entries by looking up each one's row in the history and sharing
 * icons between items of the same content type.
 */
#include "QuickEntries.h"

#include "BidiControls.h"

#include "core/ContentTypeIcons.h"
#include "core/History.h"

#include <QHash>
#include <QPixmap>

QList<QuickEntry> QuickEntries(const History &history, const ContentTypeIcons &icons, const QList<qint32> &ids)
{
    QHash<qint32, QIcon> iconOfType; // one icon for each content type of the list
    QList<QuickEntry> entries;
    entries.reserve(ids.size());
    const ItemTable &items = history.items();
    for (qint32 id : ids) {
        const int row = items.rowOfId(id);
        if (row < 0)
            continue;
        const ItemRecord &item = items.row(row);
        auto icon = iconOfType.find(item.contentType);
        if (icon == iconOfType.end())
            icon = iconOfType.insert(item.contentType, QIcon(QPixmap::fromImage(icons.image(item.contentType))));
        // The controls are replaced before the cut, so that the caption with its codes stays
        // within kCaptionLength characters.
        const QString caption = WithBidiControlsShown(item.caption);
        entries.append({id, caption.left(QuickEntry::kCaptionLength), caption, *icon});
    }
    return entries;
}
