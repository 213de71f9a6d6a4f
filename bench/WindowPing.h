#pragma once

#include <QString>

typedef struct _XDisplay Display;

// Asks a window the window manager's question "are you there?" (_NET_WM_PING) and times the
// answer, which a Qt program gives from its window thread: a long answer is a window held up.
class WindowPing
{
public:
    explicit WindowPing(unsigned long window); // throws std::runtime_error without a display
    ~WindowPing();
    WindowPing(const WindowPing &) = delete;
    WindowPing &operator=(const WindowPing &) = delete;

    // Pings one after another for `durationMs`: the longest wait for an answer, in ms; a ping
    // unanswered by the end counts until then.
    double longestAnswerMs(int durationMs);

private:
    bool waitForAnswer(long serial, int timeoutMs);

    Display *m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_protocols = 0;
    unsigned long m_ping = 0;
};

// The window with this title that is on screen now; 0 when there is none.
unsigned long VisibleWindow(const QString &title);
