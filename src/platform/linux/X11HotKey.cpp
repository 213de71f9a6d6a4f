/*
 * Grabs a key combination on the root window and emits activated when its press arrives.
 * Registering drops the former grab, translates the key into a key code and a modifier mask, and
 * asks for one grab per state of the lock keys. The event filter stays installed for the object's
 * whole life and compares presses with m_grab; while that is empty, everything passes. m_taken
 * remembers a refusal until the next register or unregister call.
 */
#include "X11HotKey.h"

#include "X11Keyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSet>

#include <cstdlib>
#include <xcb/xcb.h>

#include <X11/keysym.h>

namespace {

// The modifiers that tell one combination from another; the lock keys do not.
constexpr quint16 kRelevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_connection_t *connection()
{
    auto *native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

quint16 xModifiers(int modifiers)
{
    quint16 mask = 0;
    if (modifiers & HotKeyCombination::kAlt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & HotKeyCombination::kControl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & HotKeyCombination::kShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & HotKeyCombination::kLogo)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Letters give the symbol of the unshifted key: 'C' is 'A' + 2 and becomes XK_a + 2, which is
// XK_c. 0 means the key is not supported.
quint32 keysymOf(int keyCode)
{
    if (keyCode >= HotKeyCombination::kF1 && keyCode <= HotKeyCombination::kF12)
        return XK_F1 + quint32(keyCode - HotKeyCombination::kF1);
    if (keyCode >= 'A' && keyCode <= 'Z')
        return XK_a + quint32(keyCode - 'A');
    if (keyCode >= '0' && keyCode <= '9')
        return XK_0 + quint32(keyCode - '0');
    return 0;
}

// Every combination of the lock modifiers, none included.
QList<quint16> lockVariants()
{
    QSet<quint16> variants{0};
    for (quint16 lock : X11Keyboard::lockMasks()) {
        if (!lock)
            continue;
        // Walks a copy, because inserting would disturb a loop over the set itself. With Caps Lock
        // at 2 and Num Lock at 16 the set grows from {0} to {0, 2} to {0, 2, 16, 18}; two locks on
        // one modifier add nothing twice.
        for (quint16 v : QSet<quint16>(variants))
            variants.insert(v | lock);
    }
    return variants.values();
}

} // namespace

X11HotKey::X11HotKey(QObject *parent)
    : HotKeyPort(parent)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKey::~X11HotKey()
{
    // Releases the grab on the server; the application object may already be gone, hence the test
    // before the filter is removed.
    unregisterHotKey();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11HotKey::registerHotKey(const HotKeyCombination &keys)
{
    unregisterHotKey();
    xcb_connection_t *c = connection();
    const quint32 keysym = keysymOf(keys.keyCode);
    const quint8 keycode = keysym ? X11Keyboard::keycodeOf(keysym) : 0;
    // No key on this keyboard gives it: a hot key that never fires. (Key code 0 would grab every key.)
    if (!c || !keycode)
        return true;
    const Grab grab{keycode, xModifiers(keys.modifiers)};
    const xcb_window_t root = rootWindow(c);
    QList<xcb_void_cookie_t> cookies;
    // All requests go out before the first answer is awaited, so the variants do not each cost a
    // round trip.
    for (quint16 locks : lockVariants())
        cookies << xcb_grab_key_checked(c, 1, root, grab.modifiers | locks, keycode, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC);
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            // XCB_ACCESS is the server's answer when another client already holds this key with
            // these modifiers. The loop goes on after it so that each cookie is checked and each
            // error freed.
            m_taken = m_taken || error->error_code == XCB_ACCESS;
            std::free(error);
        }
    }
    // Set before the refusal is handled, because unregisterHotKey() releases only what m_grab
    // names.
    m_grab = grab;
    if (m_taken) {
        // Half a hot key would fire with some lock keys only: none at all.
        unregisterHotKey();
        // unregisterHotKey() has just cleared the flag, so it is set again for isTaken().
        m_taken = true;
        return false;
    }
    return true;
}

void X11HotKey::unregisterHotKey()
{
    m_taken = false;
    if (!m_grab)
        return;
    if (xcb_connection_t *c = connection()) {
        const xcb_window_t root = rootWindow(c);
        for (quint16 locks : lockVariants())
            xcb_ungrab_key(c, m_grab->keycode, root, m_grab->modifiers | locks);
        xcb_flush(c);
    }
    m_grab.reset();
}

bool X11HotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_grab || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client rather than by the server; it is masked
    // off to compare the bare type.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // The state also holds lock keys and mouse buttons. Control with Num Lock on arrives as 0x14,
    // and the mask leaves 0x04, the value stored for Control alone.
    if (press->detail != m_grab->keycode || (press->state & kRelevantModifiers) != m_grab->modifiers)
        return false;
    emit activated();
    // True ends the handling here, so Qt does not also deliver the press as a key event.
    return true;
}
