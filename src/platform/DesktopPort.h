#pragma once

#include <QList>
#include <QRect>
#include <QString>

// Windows and processes of the desktop session.
class DesktopPort
{
public:
    virtual ~DesktopPort() = default;
    // The title of the window that has the focus; empty when there is none.
    virtual QString foregroundWindowTitle() = 0;
    // The process of the window that has the focus; 0 when it cannot be told.
    virtual qint64 foregroundProcessId() = 0;
    // The file name (without folder) of a running process's executable; empty when the process
    // is gone or cannot be told.
    virtual QString executableName(qint64 processId) = 0;

    // The frames of the visible windows above this top-level window, topmost first; nothing
    // when the stacking order cannot be had.
    virtual QList<QRect> framesAbove(quint64 /*window*/) { return {}; }
    // Leaves the top-level window out of the taskbar, or puts it back.
    virtual void setSkipTaskbar(quint64 /*window*/, bool /*skip*/) {}
    // Windows may be drawn translucent: a compositing manager runs.
    virtual bool compositing() { return false; }
};
