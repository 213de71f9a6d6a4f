#pragma once

#include <QString>

#include <vector>

typedef struct _XDisplay Display;

// Watches the windows created on the display named by DISPLAY from the moment it is made, so
// that a program started afterwards can be timed until its window is on screen: it waits on X
// events instead of polling with extra processes.
class WindowWatch
{
public:
    WindowWatch(); // throws std::runtime_error when there is no display
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    // Waits until a window created since then with this title is viewable (mapped, and its
    // window manager's frame too). False after timeoutMs.
    bool waitForViewable(const QString &title, int timeoutMs);

private:
    void takeEvents();
    bool viewableWithTitle(const QString &title) const;

    Display *m_display = nullptr;
    std::vector<unsigned long> m_created;
};
