#pragma once

#include "platform/DesktopPort.h"

// A desktop with a fixed foreground window and process list.
class FakeDesktop : public DesktopPort
{
public:
    QString title;
    qint64 foregroundProcess = 0;
    std::optional<QList<Process>> processList = QList<Process>{};

    QString foregroundWindowTitle() override { return title; }
    qint64 foregroundProcessId() override { return foregroundProcess; }
    std::optional<QList<Process>> processes() override { return processList; }
};
