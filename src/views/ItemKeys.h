#pragma once

class QKeyEvent;

// Keys both grid views answer alike on a record: Enter does what a double click does, the copy
// shortcut copies the item back to the clipboard.
enum class ItemKey { None, Choose, Copy };

ItemKey ItemKeyOf(const QKeyEvent &event);
