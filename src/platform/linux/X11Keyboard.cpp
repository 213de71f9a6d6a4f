#include "X11Keyboard.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status) clash with Qt names: these come last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace X11Keyboard {
namespace {

Display *display()
{
    auto *native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->display() : nullptr;
}

// Calls visit(modifier index, key code) for every key bound to a modifier.
template<typename Visit>
void forEachModifierKey(Display *dpy, Visit visit)
{
    XModifierKeymap *map = XGetModifierMapping(dpy);
    if (!map)
        return;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
            if (code)
                visit(modifier, code);
        }
    }
    XFreeModifiermap(map);
}

quint16 maskOfKey(Display *dpy, KeySym lockKey)
{
    const KeyCode wanted = XKeysymToKeycode(dpy, lockKey);
    quint16 mask = 0;
    if (wanted) {
        forEachModifierKey(dpy, [&](int modifier, KeyCode code) {
            if (code == wanted)
                mask |= quint16(1 << modifier);
        });
    }
    return mask;
}

} // namespace

quint8 keycodeOf(quint32 keysym)
{
    Display *dpy = display();
    return dpy ? XKeysymToKeycode(dpy, keysym) : 0;
}

QList<quint16> lockMasks()
{
    Display *dpy = display();
    if (!dpy)
        return {};
    return {quint16(LockMask), maskOfKey(dpy, XK_Num_Lock), maskOfKey(dpy, XK_Scroll_Lock)};
}

bool modifierKeyDown()
{
    Display *dpy = display();
    if (!dpy)
        return false;
    char keys[32];
    XQueryKeymap(dpy, keys);
    bool down = false;
    forEachModifierKey(dpy, [&](int modifier, KeyCode code) {
        // A lock key's modifier is its state, not a held key.
        if (modifier != LockMapIndex && (keys[code / 8] & (1 << (code % 8))))
            down = true;
    });
    return down;
}

} // namespace X11Keyboard
