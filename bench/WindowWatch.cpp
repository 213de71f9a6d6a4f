#include "WindowWatch.h"

#include <QDeadlineTimer>

#include <poll.h>
#include <stdexcept>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Windows vanish while they are looked at (tooltips, the frames of closed windows): such
// errors are expected, and Xlib's default handler would end the benchmark.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

QString netWmName(Display *display, Window window)
{
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
        != Success)
        return {};
    const QString text =
        data && format == 8 ? QString::fromUtf8(reinterpret_cast<char *>(data), qsizetype(count)) : QString();
    if (data)
        XFree(data);
    return text;
}

} // namespace

WindowWatch::WindowWatch()
    : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        throw std::runtime_error("cannot open the X display");
    XSetErrorHandler(ignoreError);
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    XSync(m_display, False);
}

WindowWatch::~WindowWatch()
{
    XCloseDisplay(m_display);
}

bool WindowWatch::waitForViewable(const QString &title, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        takeEvents();
        if (viewableWithTitle(title))
            return true;
        // Its round trips may have read events off the connection: poll would not see them.
        if (XEventsQueued(m_display, QueuedAfterFlush) > 0)
            continue;
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        ::poll(&connection, 1, int(left));
    }
}

void WindowWatch::takeEvents()
{
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type != CreateNotify || event.xcreatewindow.parent != DefaultRootWindow(m_display))
            continue;
        // Its own map and title events, since a window manager reparents it away from the root.
        XSelectInput(m_display, event.xcreatewindow.window, StructureNotifyMask | PropertyChangeMask);
        m_created.push_back(event.xcreatewindow.window);
    }
}

bool WindowWatch::viewableWithTitle(const QString &title) const
{
    for (const Window window : m_created) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable
            && netWmName(m_display, window) == title)
            return true;
    }
    return false;
}
