/*
 * Answers desktop queries from public fields that a test fills in; the process list is searched on
 * each call, so a changed field shows in the next answer.
 */
#pragma once

#include "platform/DesktopPort.h"

// A desktop with a fixed foreground window and process list.
class FakeDesktop : public DesktopPort
{
public:
    struct Process
    {
        QString executableName;
        qint64 id = 0;
    };

    QString title;
    qint64 foregroundProcess = 0;
    QList<Process> processList;
    bool composited = false;

    QString foregroundWindowTitle() override { return title; }
    qint64 foregroundProcessId() override { return foregroundProcess; }
    QString executableName(qint64 processId) override
    {
        for (const Process &process : processList)
            if (process.id == processId)
                return process.executableName;
        // An id that is not in the list gives an empty name.
        return {};
    }
    bool compositing() override { return composited; }
};
