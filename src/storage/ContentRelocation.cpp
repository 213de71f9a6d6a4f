/*
 * Switches rows from their old contents to the same bytes in a freshly written table file. The
 * relocated contents share ownership of one open file object.
 */
#include "ContentRelocation.h"

#include "StoredContentFile.h"

#include "core/items/ItemTable.h"
#include "files/StorageError.h"

#include <memory>

std::shared_ptr<const StoredContentFile> RelocateContents(ItemTable &table, const QString &path,
                                                          const std::vector<WrittenContent> &written,
                                                          std::vector<std::uint16_t> states)
{
    std::shared_ptr<StoredContentFile> file;
    try {
        file = std::make_shared<StoredContentFile>(path);
    } catch (const StorageError &error) {
        qWarning("%s", qPrintable(error.message()));
        return nullptr;
    }
    file->setStates(std::move(states));
    for (const WrittenContent &w : written) {
        const int row = table.rowOfId(w.id);
        // Since the write the row may have gone or been edited. isSameAs() compares the place of
        // the bytes, not their value, so a retyped equal text stays as it is.
        if (row >= 0 && table.row(row).theContent.isSameAs(w.content))
            table.relocateContent(row, ItemContent::inFile(file, w.offset, w.content.utf8Size(), w.content.hash()));
    }
    return file;
}
