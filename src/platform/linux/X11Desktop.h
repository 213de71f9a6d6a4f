#pragma once

#include "platform/DesktopPort.h"

// Windows by the window manager's EWMH properties, processes from /proc.
class X11Desktop : public DesktopPort
{
public:
    QString foregroundWindowTitle() override;
    qint64 foregroundProcessId() override;
    std::optional<QList<Process>> processes() override;
};
