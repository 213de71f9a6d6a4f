#include "XTestKeySender.h"
#include "X11Keyboard.h"
#include "X11Session.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

// Xlib's macros (None, Bool, Status) clash with Qt names: these come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Long enough for a hand to let go of the hot key, short enough not to hang the program when a
// key is stuck.
constexpr int kReleaseWaitMs = 1500;
constexpr int kFocusWaitMs = 500;
constexpr int kPollMs = 10;

template<typename Condition>
void waitUntil(Condition done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QThread::msleep(kPollMs);
}

} // namespace

quint64 XTestKeySender::focusedWindow()
{
    return X11Session::activeWindow();
}

void XTestKeySender::paste(quint64 window)
{
    auto *native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *dpy = native ? native->display() : nullptr;
    if (!dpy)
        return;
    // With the hot key's modifiers still down the target would see Ctrl+Alt+V.
    waitUntil([] { return !X11Keyboard::modifierKeyDown(); }, kReleaseWaitMs);
    if (window && X11Session::activeWindow() != window) {
        X11Session::activateWindow(quint32(window));
        waitUntil([window] { return X11Session::activeWindow() == window; }, kFocusWaitMs);
    }
    const KeyCode control = XKeysymToKeycode(dpy, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(dpy, XK_v);
    XTestFakeKeyEvent(dpy, control, True, CurrentTime);
    XTestFakeKeyEvent(dpy, v, True, CurrentTime);
    XTestFakeKeyEvent(dpy, v, False, CurrentTime);
    XTestFakeKeyEvent(dpy, control, False, CurrentTime);
    XFlush(dpy);
}
