#include "XTestKeySender.h"

#include "X11Keyboard.h"
#include "X11Session.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status) clash with Qt names: these come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Long enough for a hand to let go of the hot key, short enough not to hang the paste when a key
// is stuck.
constexpr int kReleaseWaitMs = 1500;
constexpr int kFocusWaitMs = 500;
constexpr int kPollMs = 10;

} // namespace

XTestKeySender::XTestKeySender()
{
    m_poll.setInterval(kPollMs);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { advance(); });
}

quint64 XTestKeySender::focusedWindow()
{
    return X11Session::activeWindow();
}

void XTestKeySender::paste(quint64 window)
{
    // A paste asked for while one waits replaces it: the latest choice is the one meant.
    m_window = window;
    m_step = Step::ReleaseKeys;
    m_deadline = QDeadlineTimer(kReleaseWaitMs);
    m_poll.start();
    advance();
}

void XTestKeySender::advance()
{
    switch (m_step) {
    case Step::ReleaseKeys:
        // With the hot key's modifiers still down the target would see Ctrl+Alt+V.
        if (X11Keyboard::modifierKeyDown() && !m_deadline.hasExpired())
            return;
        if (m_window && X11Session::activeWindow() != m_window) {
            X11Session::activateWindow(quint32(m_window));
            m_step = Step::Focus;
            m_deadline = QDeadlineTimer(kFocusWaitMs);
            return;
        }
        break;
    case Step::Focus:
        if (X11Session::activeWindow() != m_window && !m_deadline.hasExpired())
            return;
        break;
    }
    m_poll.stop();
    sendControlV();
}

void XTestKeySender::sendControlV()
{
    auto *native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *dpy = native ? native->display() : nullptr;
    if (!dpy)
        return;
    const KeyCode control = XKeysymToKeycode(dpy, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(dpy, XK_v);
    XTestFakeKeyEvent(dpy, control, True, CurrentTime);
    XTestFakeKeyEvent(dpy, v, True, CurrentTime);
    XTestFakeKeyEvent(dpy, v, False, CurrentTime);
    XTestFakeKeyEvent(dpy, control, False, CurrentTime);
    XFlush(dpy);
}
