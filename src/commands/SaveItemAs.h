#pragma once

#include <QString>

class Dialogs;
struct ItemRecord;
struct SideFileSource;

// "Save Item As...": writes the item into a file or folder the user chooses, asking before it
// replaces one. Texts become UTF-16 LE files with a byte-order mark and CR LF line ends, rich
// text an RTF file, HTML its page, a link a desktop link file, a file or folder item a copy of
// what it keeps. What is there already is replaced only once the new copy is whole. False when
// the user cancelled; throws StorageError with a message for the user when writing fails.
bool SaveItemAs(Dialogs &dialogs, const SideFileSource &sideFiles, const ItemRecord &item);

// The ending of saved links: a desktop entry of type Link.
inline const QString kLinkFileSuffix = QStringLiteral(".desktop");
