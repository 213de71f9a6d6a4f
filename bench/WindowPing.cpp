/*
 * Measures how long a window takes to answer _NET_WM_PING, sending pings over its own X connection
 * and watching the root window for the replies. longestAnswerMs keeps one ping under way at a time
 * and hands its serial to waitForAnswer, which drops other events. VisibleWindow gets a window id
 * by title through xdotool.
 */
#include "WindowPing.h"

#include <QElapsedTimer>
#include <QProcess>

#include <poll.h>
#include <stdexcept>
// Xlib's macros clash with Qt names: it comes last.
#include <X11/Xlib.h>

WindowPing::WindowPing(unsigned long window)
    : m_window(window)
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        throw std::runtime_error("no X display");
    m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    m_ping = XInternAtom(m_display, "_NET_WM_PING", False);
    // The answer goes to the root window, for the window manager and anyone listening there.
    XSelectInput(m_display, DefaultRootWindow(m_display), StructureNotifyMask);
}

WindowPing::~WindowPing()
{
    XCloseDisplay(m_display);
}

double WindowPing::longestAnswerMs(int durationMs)
{
    QElapsedTimer total;
    total.start();
    double longest = 0;
    for (long serial = 1; total.elapsed() < durationMs; ++serial) {
        XEvent ping{};
        ping.xclient.type = ClientMessage;
        ping.xclient.window = m_window;
        ping.xclient.message_type = m_protocols;
        ping.xclient.format = 32;
        ping.xclient.data.l[0] = long(m_ping);
        ping.xclient.data.l[1] = serial; // stands for the time stamp, which the answer echoes
        ping.xclient.data.l[2] = long(m_window);
        QElapsedTimer answer;
        answer.start();
        XSendEvent(m_display, m_window, False, NoEventMask, &ping);
        XFlush(m_display);
        // Bounded by the time left, but at least 1 ms: with 1500 of 2000 ms gone, the wait is at
        // most 500 ms.
        waitForAnswer(serial, int(qMax<qint64>(1, durationMs - total.elapsed())));
        // Taken whether or not the answer came, so a timeout counts with its full length.
        longest = qMax(longest, double(answer.nsecsElapsed()) / 1e6);
    }
    return longest;
}

bool WindowPing::waitForAnswer(long serial, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Events already in Xlib's queue would not wake poll, so the queue is emptied before each
        // wait.
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            // Answers to the window manager's own pings reach the root window too; the serial
            // tells this one apart.
            if (event.type == ClientMessage && event.xclient.message_type == m_protocols
                && Atom(event.xclient.data.l[0]) == m_ping && event.xclient.data.l[1] == serial)
                return true;
        }
        // Worked out anew on each pass, since unrelated events also end the poll.
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0)
            return false;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, left);
    }
}

unsigned long VisibleWindow(const QString &title)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
    xdotool.waitForFinished();
    // xdotool prints one id per line: the first is taken, and empty output converts to 0.
    return QString::fromLatin1(xdotool.readAllStandardOutput()).section(u'\n', 0, 0).toULong();
}
