#pragma once

class AppContext;
struct ItemRecord;

// Puts the item's side file or side folder on the clipboard as a file manager's copy. The item is
// a file when asFile is set or its side file (plain or zipped) exists, otherwise a folder when its
// side folder does. With zipped side files the copy that the preview unpacked into the Temp
// folder goes to "unziptoclip" first, emptied before, and the clipboard names that copy.
// Returns false, with nothing copied, when there is nothing to name. Throws StorageError.
bool CopyItemAsFileDrop(AppContext &context, const ItemRecord &item, bool asFile);
