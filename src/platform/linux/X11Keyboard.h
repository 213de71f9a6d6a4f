#pragma once

#include <QList>
#include <QtGlobal>

// The keyboard of the X server the application runs on (Qt's own connection).
namespace X11Keyboard {

// The key code of a key symbol on the current keyboard map; 0 when no key gives it.
quint8 keycodeOf(quint32 keysym);
// The modifier masks of Caps Lock, Num Lock and Scroll Lock (0 for a lock key that no modifier holds).
QList<quint16> lockMasks();
// A key of a modifier (Shift, Control, Alt, the logo key ...) is held down now.
bool modifierKeyDown();

} // namespace X11Keyboard
