#pragma once

#include <QList>
#include <QRect>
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

// Asks the window manager to make the window the active one (as a pager would).
void activateWindow(quint32 window);
// The frame rectangles of the visible windows above this one in the window manager's stacking
// order, topmost first; empty when the window manager keeps no such list.
QList<QRect> framesAbove(quint32 window);
// Asks the window manager to leave the window out of the taskbar, or to show it there again.
void setSkipTaskbar(quint32 window, bool skip);
// A compositing manager runs on the screen.
bool compositing();

} // namespace X11Session
