#pragma once

class AppContext;
class PreviewContent;
struct ItemRecord;

// "Copy To Clipboard": puts the item back on the clipboard in the form that suits it, taken from
// what the preview shows. directPaste: a copy for pasting at once (quick menu, sidebar), where a
// picture follows the application in front instead of asking. False when nothing was copied (no
// side file, the question cancelled). Throws StorageError.
bool CopyItemBack(AppContext &context, const ItemRecord &item, PreviewContent &preview, bool directPaste);
