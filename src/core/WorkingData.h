#pragma once

class AppContext;

// (Re)loads the settings document and, when reload is true or the working folder changed, the
// item table with its indexes and the content-type images. True when the item table was loaded:
// what is built from it must then be built anew. A damaged item table is kept aside and the user
// told; an icon cache that cannot be read is rebuilt. Throws StorageError when the settings or the
// item table cannot be read at all.
bool LoadWorkingData(AppContext &context, bool reload);
