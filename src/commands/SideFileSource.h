#pragma once

#include <QString>

class AppContext;
struct ItemRecord;

// The side file or side folder of a file-like or folder item as the user first saw it: in the
// working folder, or unpacked into the Temp folder while it is zipped. Throws
// StorageError, naming the item, when it is gone (deleted behind the program's back).
QString ReadySideFile(AppContext &context, const ItemRecord &item);
