#pragma once

#include <QList>
#include <QString>
#include <optional>

// Windows and processes of the desktop session.
class DesktopPort
{
public:
    struct Process
    {
        QString executableName; // file name without folder
        qint64 id = 0;
    };

    virtual ~DesktopPort() = default;
    // The title of the window that has the focus; empty when there is none.
    virtual QString foregroundWindowTitle() = 0;
    // The process of the window that has the focus; 0 when it cannot be told.
    virtual qint64 foregroundProcessId() = 0;
    // The running processes; nothing when the list cannot be taken.
    virtual std::optional<QList<Process>> processes() = 0;
};
