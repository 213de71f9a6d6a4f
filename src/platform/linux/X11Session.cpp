#include "X11Session.h"
#include "XResProcess.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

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
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1 << 20), nullptr));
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
    xcb_connection_t *c = connection();
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom("CLIPBOARD")), nullptr));
    return reply ? reply->owner : 0;
}

} // namespace X11Session
