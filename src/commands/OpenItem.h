#pragma once

class ShellPort;
struct ItemRecord;
struct SideFileSource;

// Hands an item that is not text to the desktop: a web address or an e-mail address (as a
// "mailto:" address) to the user's default application, a file or folder item's side file (as
// the user first saw it, unpacked when side files are zipped) to the application of its type.
// Only addresses and paths are handed over, never a command line. Throws StorageError when the
// side file is gone.
void OpenItemOutside(ShellPort &shell, const SideFileSource &sideFiles, const ItemRecord &item);

// Whether the preview's editor can take a text or rich-text item and save it without losing any
// of it: not a rich text that holds parts the editor cannot show (RtfLeavesOutContent).
bool EditableInPlace(const ItemRecord &item);
