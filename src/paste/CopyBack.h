#pragma once

class AppContext;
class PreviewContent;
struct ItemRecord;

// "Copy To Clipboard": puts the item back on the clipboard in the form that suits it: text and
// rich text as they were kept, an HTML page as the preview shows it. directPaste: a copy for pasting at once (quick menu, sidebar), where a
// picture follows the application in front instead of asking. False when nothing was copied (no
// side file, the question cancelled). Throws StorageError.
bool CopyItemBack(AppContext &context, const ItemRecord &item, PreviewContent &preview, bool directPaste);
