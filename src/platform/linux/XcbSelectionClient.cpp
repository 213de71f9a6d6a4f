/*
 * Fetches the clipboard's content from its owner over a private X connection. waitForEvents() is
 * the one place that takes events in; it passes them to handle(), which only records what
 * happened: owner changes, progress of the single open request, a late answer. fetch() sends a
 * request and lets waitFor() sleep until that record satisfies it, then reads the value whole or,
 * for INCR, chunk by chunk. A stop signal or a broken connection sets m_stopping for good, after
 * which fetch() and waitForEvents() return at once.
 */
#include "XcbSelectionClient.h"

#include "XResProcess.h"
#include "XlibIoErrors.h"

#include "memory/LargeBuffers.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xfixes.h>
// Xlib's macros (None, Bool, Status) clash with other names: these come last.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>

namespace {

// xcb hands out its replies as malloc'ed blocks, so a unique_ptr must free() them, not delete
// them.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// fetch() takes these in rotation: requests 0 to 7 each get their own property and request 8 is
// back at the first.
constexpr int kProperties = 8;
// A property is read whole: the server sends it in one reply however long it is.
constexpr uint32_t kWholeProperty = UINT32_MAX / 4;
// An INCR announcement gives a lower bound of the size; no more is reserved ahead than this.
constexpr qsizetype kMostReserved = qsizetype(256) << 20;
// How much an owner that must read ahead is taken between two pauses.
constexpr qsizetype kReadAheadSpan = qsizetype(16) << 20;

void appendGrowing(QByteArray &bytes, QByteArrayView piece)
{
    // The piece is copied into the room behind the present end first; only then does the size take
    // it in.
    std::memcpy(RoomToGrow(bytes, piece.size()), piece.data(), size_t(piece.size()));
    bytes.resize(bytes.size() + piece.size());
}

} // namespace

XcbSelectionClient::XcbSelectionClient(int stopFd)
    : m_stopFd(stopFd)
{
    // ClientProcessId() needs an Xlib Display, so the connection is opened through Xlib and the
    // xcb connection is borrowed from it.
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return;
    // The window thread ends the program when the display goes away; this thread only stops.
    XlibIoErrors::surviveLossOf(m_display);
    xcb_connection_t *c = XGetXCBConnection(m_display);
    // Events must reach xcb's queue, because waitForEvents() takes them with xcb_poll_for_event()
    // and never asks Xlib for one.
    XSetEventQueueOwner(m_display, XCBOwnsEventQueue);
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) {
        closeDisplay();
        return;
    }
    // The extension answers only clients that told it their version first.
    Reply<xcb_xfixes_query_version_reply_t>(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    // Set before the atom() calls below, which go through it. The early returns above leave it
    // null, which is how isOpen() reports failure.
    m_connection = c;
    // The server assigns extension event codes at run time, so handle() compares with this sum and
    // not with a constant.
    m_selectionNotify = uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);

    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // An invisible window that acts as the requestor and holds the properties the owner writes to.
    // Without the property-change mask no INCR chunk would be noticed.
    m_window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    m_clipboard = atom("CLIPBOARD");
    m_incr = atom("INCR");
    for (int i = 0; i < kProperties; ++i)
        m_properties << atom("STOWIT_CLIPBOARD_" + QByteArray::number(i));
    // Destroyed owner windows and closed clients are selected too, so that content which merely
    // vanished also counts as a change.
    xcb_xfixes_select_selection_input(c, m_window, m_clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
}

XcbSelectionClient::~XcbSelectionClient()
{
    closeDisplay();
}

// Closing the Display ends the xcb connection with it. m_connection is not cleared: the
// constructor calls this before setting it, and otherwise only the destructor does. The display is
// forgotten after the close, so that an I/O error during the close is still survived.
void XcbSelectionClient::closeDisplay()
{
    if (!m_display)
        return;
    XCloseDisplay(m_display);
    XlibIoErrors::forget(m_display);
    m_display = nullptr;
}

bool XcbSelectionClient::takeLateAnswer()
{
    const bool late = m_lateAnswer;
    m_lateAnswer = false;
    return late;
}

xcb_atom_t XcbSelectionClient::atom(const QByteArray &name)
{
    const auto known = m_atoms.constFind(name);
    if (known != m_atoms.constEnd())
        return *known;
    // The 0 lets the server create a name it does not know yet. A failed reply is cached as
    // XCB_NONE and not asked for again.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr));
    const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
    m_atoms.insert(name, value);
    m_names.insert(value, name);
    return value;
}

QList<QByteArray> XcbSelectionClient::atomNames(const QByteArray &targetsReply)
{
    QList<xcb_atom_t> atoms;
    // The answer is an array of 32-bit atoms in host byte order. An incomplete one at the end is
    // dropped: 10 bytes give two atoms, and an empty answer gives none.
    for (qsizetype at = 0; at + 4 <= targetsReply.size(); at += 4)
        atoms << qFromUnaligned<quint32>(targetsReply.constData() + at);
    // Asked all at once: one round trip for the names not known yet.
    QList<xcb_get_atom_name_cookie_t> cookies;
    for (const xcb_atom_t a : atoms)
        if (!m_names.contains(a))
            cookies << xcb_get_atom_name(m_connection, a);
    qsizetype asked = 0;
    QList<QByteArray> names;
    for (const xcb_atom_t a : atoms) {
        if (!m_names.contains(a)) {
            Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_connection, cookies[asked++], nullptr));
            const QByteArray name =
                reply ? QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                      : QByteArray();
            // A name that could not be had is remembered as empty: it is not asked for again and
            // is left out of the result.
            m_names.insert(a, name);
            if (!name.isEmpty())
                m_atoms.insert(name, a);
        }
        if (!m_names.value(a).isEmpty())
            names << m_names.value(a);
    }
    return names;
}

bool XcbSelectionClient::waitForEvents(QDeadlineTimer deadline)
{
    if (!m_connection || m_stopping)
        return false;
    // Requests still in xcb's output buffer would otherwise stay there during the sleep, and their
    // answers would never come.
    xcb_flush(m_connection);
    for (;;) {
        bool handled = false;
        // The queue is emptied before poll(), since events xcb read along with an earlier reply no
        // longer make the socket readable. It also means that a deadline already past still gets
        // the waiting events handled.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            handle(event);
            std::free(event);
            handled = true;
        }
        if (handled)
            return true;
        if (xcb_connection_has_error(m_connection)) {
            m_stopping = true;
            return false;
        }
        // Worked out anew on each round, so an interrupted poll() (EINTR) only waits for the time
        // that is left. A passed deadline gives 0, and -1 waits without limit.
        const int waitMs = deadline.isForever() ? -1 : int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
        if (waitMs == 0)
            return false;
        pollfd fds[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (poll(fds, 2, waitMs) < 0 && errno != EINTR) {
            m_stopping = true;
            return false;
        }
        if (fds[1].revents) {
            m_stopping = true;
            return false;
        }
    }
}

void XcbSelectionClient::handle(xcb_generic_event_t *event)
{
    // The top bit marks events another client sent, as a selection owner does with its answer:
    // 0x9f becomes 0x1f, which is XCB_SELECTION_NOTIFY.
    const uint8_t type = event->response_type & 0x7f;
    if (type == m_selectionNotify) {
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection != m_clipboard)
            return;
        ++m_changes;
        m_latest = {notify->owner, notify->selection_timestamp, ClientProcessId(m_display, notify->owner)};
    } else if (type == XCB_SELECTION_NOTIFY) {
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
        if (notify->requestor != m_window)
            return;
        // A refusal carries XCB_NONE in place of the property, so it can only be matched by its
        // target.
        const bool answersRequest = m_requesting && !m_request.answered && notify->target == m_request.target
                                    && (notify->property == m_request.property || notify->property == XCB_NONE);
        if (!answersRequest) {
            m_lateAnswer = true;
            return;
        }
        m_request.answered = true;
        m_request.refused = notify->property == XCB_NONE;
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // Counted only once the request is answered: the owner writes the property before it sends
        // the answer, and that first write is the value or the INCR announcement, not a chunk.
        if (m_requesting && m_request.answered && notify->window == m_window && notify->atom == m_request.property
            && notify->state == XCB_PROPERTY_NEW_VALUE)
            ++m_request.newValues;
    }
}

// The deadline covers the whole wait; unrelated events do not extend it. The owner is checked
// before the request, so when a change and an answer arrive in one batch the answer is discarded.
XcbSelectionClient::Outcome XcbSelectionClient::waitFor(bool (*ready)(const Request &), QDeadlineTimer deadline)
{
    const quint64 changesBefore = m_changes;
    for (;;) {
        // Whatever comes after a change of owner may be the new owner's.
        if (m_changes != changesBefore)
            return Outcome::OwnerChanged;
        if (ready(m_request))
            return Outcome::Done;
        if (!waitForEvents(deadline))
            return m_stopping ? Outcome::Stopped : Outcome::TimedOut;
    }
}

template<typename Take>
qsizetype XcbSelectionClient::takeProperty(Take take)
{
    // Reading with delete set also drives INCR, as the owner writes its next chunk once the
    // property is gone. The server deletes only when nothing is left unread, hence the huge
    // length, which counts units of four bytes. The view given to take points into the reply and
    // is valid only during the call.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 1, m_window, m_request.property, XCB_GET_PROPERTY_TYPE_ANY, 0, kWholeProperty),
        nullptr));
    if (!reply) {
        take(XCB_NONE, QByteArrayView());
        return 0;
    }
    const int length = xcb_get_property_value_length(reply.get());
    take(reply->type, QByteArrayView(static_cast<const char *>(xcb_get_property_value(reply.get())), length));
    return length;
}

XcbSelectionClient::Fetch XcbSelectionClient::fetch(const QByteArray &target, const OwnerChange &change, int timeoutMs,
                                                    const Receive &receive)
{
    // A default Fetch has the outcome Stopped.
    if (!m_connection || m_stopping)
        return {};
    m_request = {};
    m_request.target = atom(target);
    m_request.property = m_properties[m_nextProperty++ % kProperties];
    // Clears what an earlier, abandoned request may have left there when the rotation comes round
    // to this property again.
    xcb_delete_property(m_connection, m_window, m_request.property);
    // The time of the owner change ties the request to that owner's content.
    xcb_convert_selection(m_connection, m_window, m_clipboard, m_request.target, m_request.property, change.time);
    m_requesting = true;
    // Closes the request on each way out. From then on handle() takes an answer as late and
    // ignores property changes.
    struct EndOfRequest
    {
        bool &requesting;
        ~EndOfRequest() { requesting = false; }
    } end{m_requesting};

    const Outcome answer = waitFor([](const Request &r) { return r.answered; }, QDeadlineTimer(timeoutMs));
    if (answer != Outcome::Done)
        return {answer, {}};
    if (m_request.refused)
        return {Outcome::Refused, {}};
    QByteArray bytes;
    const Receive keep = [&bytes](QByteArrayView piece) { appendGrowing(bytes, piece); };
    const Receive &give = receive ? receive : keep;
    bool incremental = false;
    // For an INCR transfer this read deletes the announcement, which is the owner's signal to
    // begin. An announced 5 MiB is reserved in full, 1 GiB only up to 256 MiB.
    takeProperty([&](xcb_atom_t type, QByteArrayView value) {
        incremental = type == m_incr;
        if (!incremental)
            give(value);
        else if (!receive && value.size() >= 4) // a lower bound of the size
            RoomToGrow(bytes, qMin<qint64>(qFromUnaligned<quint32>(value.data()), kMostReserved));
    });
    if (incremental) {
        const Outcome outcome = receiveIncrementally(give, timeoutMs);
        if (outcome != Outcome::Done)
            return {outcome, {}};
    }
    bytes.squeeze();
    return {Outcome::Done, bytes};
}

// The owner writes one chunk after another, each once the one before has been taken; an empty
// chunk ends the transfer. The time-out applies to each chunk.
XcbSelectionClient::Outcome XcbSelectionClient::receiveIncrementally(const Receive &receive, int timeoutMs)
{
    // Counting from the span's end, so that the first chunk is held too.
    qsizetype sincePause = kReadAheadSpan;
    for (;;) {
        const Outcome chunk = waitFor([](const Request &r) { return r.newValues > 0; }, QDeadlineTimer(timeoutMs));
        if (chunk != Outcome::Done)
            return chunk;
        // The pause falls between a chunk's arrival and its removal, because the removal asks for
        // the next one. With chunks of 1 MiB the 1st and the 17th are held.
        if (m_readAheadPauseMs > 0 && sincePause >= kReadAheadSpan) {
            sincePause = 0;
            // TimedOut is the normal end of a pause; only a new owner or a stop ends the transfer
            // here.
            if (const Outcome paused = pause(m_readAheadPauseMs); paused != Outcome::TimedOut)
                return paused;
        }
        --m_request.newValues;
        const qsizetype taken = takeProperty([&](xcb_atom_t, QByteArrayView value) { receive(value); });
        if (taken == 0)
            return Outcome::Done;
        sincePause += taken;
    }
}

// The condition is never true, so only time, a change of owner or a stop can end the wait. Chunks
// announced meanwhile are still counted.
XcbSelectionClient::Outcome XcbSelectionClient::pause(int ms)
{
    return waitFor([](const Request &) { return false; }, QDeadlineTimer(ms));
}
