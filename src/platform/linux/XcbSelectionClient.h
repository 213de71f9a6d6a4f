#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>

#include <cstdint>
#include <functional>
#include <xcb/xcb.h>

typedef struct _XDisplay Display;

// A connection of its own to the X server for reading the CLIPBOARD selection, used by one
// thread only. It listens to XFixes' owner changes and asks the owner for one target at a
// time, large ones through INCR; it never waits longer than it is told, and a change of owner
// ends a request at once, since its answer would then be of old content.
class XcbSelectionClient
{
public:
    // The latest change of owner, as the server told it.
    struct OwnerChange
    {
        xcb_window_t owner = XCB_NONE; // none: the owner went away
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        qint64 processId = 0; // of the owner, looked up when the change arrived
    };
    enum class Outcome { Done, Refused, TimedOut, OwnerChanged, Stopped };
    struct Fetch
    {
        Outcome outcome = Outcome::Stopped;
        QByteArray bytes;
    };

    // stopFd: readable once the thread is to stop.
    explicit XcbSelectionClient(int stopFd);
    ~XcbSelectionClient();
    XcbSelectionClient(const XcbSelectionClient &) = delete;
    XcbSelectionClient &operator=(const XcbSelectionClient &) = delete;

    bool isOpen() const { return m_connection != nullptr; }
    bool stopping() const { return m_stopping; }

    // Counts every change of owner since the start; latestChange() is the newest.
    quint64 changes() const { return m_changes; }
    OwnerChange latestChange() const { return m_latest; }
    // An owner answered a request that had been given up; cleared by reading it.
    bool takeLateAnswer();

    // Waits for events until the deadline and handles them. False once the time is up, the
    // thread is to stop or the connection broke.
    bool waitForEvents(QDeadlineTimer deadline);

    // Takes a target's content in the pieces it arrives in.
    using Receive = std::function<void(QByteArrayView)>;

    // The content of the change `change` under one target; with `receive`, handed to it piece by
    // piece as it arrives instead (Fetch::bytes stays empty).
    Fetch fetch(const QByteArray &target, const OwnerChange &change, int timeoutMs, const Receive &receive = {});
    // An owner that sends the next INCR chunk before it is full when asked for it too soon,
    // padding it with whatever its buffer held (the Xwayland bridge of one compositor does), is
    // given time to read ahead of the transfer: the first chunk, and the one after every 16 MiB,
    // is held this long before the next is asked for. 0: none.
    void setReadAheadPause(int ms) { m_readAheadPauseMs = ms; }
    // The names of the atoms a TARGETS answer lists.
    QList<QByteArray> atomNames(const QByteArray &targetsReply);

private:
    struct Request
    {
        xcb_atom_t target = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        bool answered = false;
        bool refused = false;
        int newValues = 0; // INCR chunks announced and not read yet
    };

    void closeDisplay();
    xcb_atom_t atom(const QByteArray &name);
    void handle(xcb_generic_event_t *event);
    // Waits until the request has an answer, a chunk or an end; the outcome when it does not.
    Outcome waitFor(bool (*ready)(const Request &), QDeadlineTimer deadline);
    // Reads the property and deletes it; `take` gets its type and value. The value's length.
    template<typename Take>
    qsizetype takeProperty(Take take);
    Outcome receiveIncrementally(const Receive &receive, int timeoutMs);
    // Handles events for `ms` without asking for more; the outcome of a change of owner meanwhile.
    Outcome pause(int ms);

    Display *m_display = nullptr;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    uint8_t m_selectionNotify = 0;  // XFixes' event code
    QList<xcb_atom_t> m_properties; // taken in turn, so that a late answer lands apart
    int m_nextProperty = 0;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QHash<xcb_atom_t, QByteArray> m_names;
    int m_stopFd = -1;
    bool m_stopping = false;
    quint64 m_changes = 0;
    OwnerChange m_latest;
    Request m_request;
    bool m_requesting = false;
    bool m_lateAnswer = false;
    int m_readAheadPauseMs = 0;
};
