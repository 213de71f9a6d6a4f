#pragma once

#include "core/items/ItemContent.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ItemTable;
class StoredContentFile;

// A long content as a whole write of the item table file put it there.
struct WrittenContent
{
    qint32 id;
    qint64 offset;
    ItemContent content;
};

// After the table's file was written whole at path: the rows whose content is still the one
// written read it from the new file from now on. The replaced file is then no longer held open,
// and contents copied in this session leave memory. states: the scrambler's state every
// StoredContentFile::kStateStep bytes of the new file. Returns the new file opened, or null when it
// cannot be opened; the rows stay as they are then.
std::shared_ptr<const StoredContentFile> RelocateContents(ItemTable &table, const QString &path,
                                                          const std::vector<WrittenContent> &written,
                                                          std::vector<std::uint16_t> states);
