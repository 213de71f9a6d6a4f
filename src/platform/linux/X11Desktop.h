#pragma once

#include "platform/DesktopPort.h"

// Windows by the window manager's EWMH properties and requests, processes from /proc.
class X11Desktop : public DesktopPort
{
public:
    QString foregroundWindowTitle() override;
    qint64 foregroundProcessId() override;
    QString executableName(qint64 processId) override;
    QList<QRect> framesAbove(quint64 window) override;
    void setSkipTaskbar(quint64 window, bool skip) override;
    bool compositing() override;
};
