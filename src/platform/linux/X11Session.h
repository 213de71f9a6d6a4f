#pragma once

#include <QString>

// Small questions to the X server of the running application (Qt's own connection).
namespace X11Session {

bool available();
// The window with the input focus by the window manager's account (_NET_ACTIVE_WINDOW); 0: none.
quint32 activeWindow();
// _NET_WM_NAME in UTF-8, falling back to WM_NAME (some clients set only that).
QString windowTitle(quint32 window);
// The process of the client that created the window (X-Resource extension); 0 when unknown.
qint64 clientProcessId(quint32 window);
// The owner window of the CLIPBOARD selection; 0 when nobody owns it.
quint32 clipboardOwner();

} // namespace X11Session
