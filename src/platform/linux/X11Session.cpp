/*
 * Asks the X server about windows and selections over Qt's own connection, and sends requests to
 * the window manager as messages to the root window. The public functions make sure there is a
 * connection before they call the helpers, which use it unchecked. Queries wait for their reply,
 * and a failed one ends as 0, false or something empty. Nothing is cached: atoms are looked up by
 * name at each use, so a call may take several round trips.
 */
#include "X11Session.h"

#include "XResProcess.h"

#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// xcb hands out replies allocated with malloc, so they must be released with free, not delete.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

QNativeInterface::QX11Application *x11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t *connection()
{
    auto *native = x11();
    return native ? native->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only
    // when the request fails.
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

xcb_window_t rootWindow()
{
    const xcb_setup_t *setup = xcb_get_setup(connection());
    return xcb_setup_roots_iterator(setup).data->root;
}

QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, xcb_atom_t *actualType = nullptr)
{
    xcb_connection_t *c = connection();
    // The length counts units of four bytes, so up to 4 MiB are read; a longer value is cut there.
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1 << 20), nullptr));
    // Format 0 means the window has no such property. One of another type than asked for arrives
    // with its type but without bytes, so the result is empty in that case too.
    if (!reply || reply->format == 0)
        return {};
    if (actualType)
        *actualType = reply->type;
    const int bytes = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), bytes);
}

} // namespace

namespace X11Session {

bool available()
{
    return connection() != nullptr;
}

quint32 activeWindow()
{
    if (!available())
        return 0;
    const QByteArray value = property(rootWindow(), atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // An absent or short value must not be read as a window id.
    if (value.size() < int(sizeof(xcb_window_t)))
        return 0;
    return *reinterpret_cast<const xcb_window_t *>(value.constData());
}

QString windowTitle(quint32 window)
{
    if (!available() || window == 0)
        return {};
    const QByteArray utf8 = property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    if (!utf8.isEmpty())
        return QString::fromUtf8(utf8);
    // The older property may be in either encoding, so any type is accepted and the type it really
    // has picks the decoder.
    xcb_atom_t type = XCB_ATOM_NONE;
    const QByteArray legacy = property(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, &type);
    return type == atom("UTF8_STRING") ? QString::fromUtf8(legacy) : QString::fromLatin1(legacy);
}

qint64 clientProcessId(quint32 window)
{
    auto *native = x11();
    return native ? ClientProcessId(native->display(), window) : 0;
}

quint32 clipboardOwner()
{
    if (!available())
        return 0;
    // An owner of 0 means that nobody holds the clipboard, the same result as a failed request.
    xcb_connection_t *c = connection();
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom("CLIPBOARD")), nullptr));
    return reply ? reply->owner : 0;
}

} // namespace X11Session

namespace {

// Window managers listen on the root window with these two event masks, so the message goes there
// while event.window names the window it is about. The flush sends it at once; no answer is
// awaited, so the caller does not learn whether the request was followed.
void sendToRoot(quint32 window, const char *message, std::array<quint32, 5> data)
{
    xcb_connection_t *c = connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(message);
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

bool hidden(xcb_window_t window)
{
    xcb_connection_t *c = connection();
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // No reply means the window vanished since the list was read; it counts as hidden. A window is
    // viewable only when it and all its ancestors are mapped.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return true;
    const QByteArray state = property(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    const auto *states = reinterpret_cast<const xcb_atom_t *>(state.constData());
    const xcb_atom_t hiddenState = atom("_NET_WM_STATE_HIDDEN");
    return std::find(states, states + state.size() / int(sizeof(xcb_atom_t)), hiddenState)
           != states + state.size() / int(sizeof(xcb_atom_t));
}

// The window's rectangle on the root window, with the frame the window manager puts around it.
QRect frameOf(xcb_window_t window)
{
    xcb_connection_t *c = connection();
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // The geometry's own position is relative to the parent, which is often the window manager's
    // frame, so the window's corner is translated to the root window instead.
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, rootWindow(), 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    const QByteArray extents = property(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents.size() >= 4 * int(sizeof(quint32))) {
        const auto *e = reinterpret_cast<const quint32 *>(extents.constData()); // left, right, top, bottom
        // A window at (100, 130) of 800 x 600 with extents 5, 5, 30, 5 becomes a frame at (95,
        // 100) of 810 x 635.
        frame.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    }
    return frame;
}

} // namespace

namespace X11Session {

void activateWindow(quint32 window)
{
    // The 2 presents the request as a direct user action, as a pager's would be; no event time is
    // at hand, so the current time stands in.
    if (available() && window)
        sendToRoot(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
}

// Gives the frames from the top down to the window, which is itself left out: with A, B, C, D
// listed from the bottom, asking for B gives D and then C. A window that is not in the list gives
// the frames of all visible ones. A window that vanishes midway can add an empty rectangle.
QList<QRect> framesAbove(quint32 window)
{
    if (!available())
        return {};
    const QByteArray value = property(rootWindow(), atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    const auto *windows = reinterpret_cast<const xcb_window_t *>(value.constData());
    QList<QRect> frames;
    // The list runs from the bottom up.
    for (int i = value.size() / int(sizeof(xcb_window_t)) - 1; i >= 0 && windows[i] != window; --i) {
        if (!hidden(windows[i]))
            frames << frameOf(windows[i]);
    }
    return frames;
}

void setSkipTaskbar(quint32 window, bool skip)
{
    // 1 adds the state and 0 removes it. The third value is 0 because no second state changes
    // along with it, and the fourth names an ordinary application as the sender.
    if (available() && window)
        sendToRoot(window, "_NET_WM_STATE", {skip ? 1u : 0u, atom("_NET_WM_STATE_SKIP_TASKBAR"), 0, 1, 0});
}

bool compositing()
{
    if (!available())
        return false;
    xcb_connection_t *c = connection();
    // A compositing manager owns this selection while it runs; S0 stands for screen 0, so only
    // that screen is asked about.
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom("_NET_WM_CM_S0")), nullptr));
    return reply && reply->owner != XCB_NONE;
}

} // namespace X11Session
