#pragma once

#include <QObject>

// Notes in the desktop's notification area. Where no notification service runs, nothing shows.
class NotificationPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Shows a note in place of the one this port showed before.
    virtual void notify(const QString &title, const QString &body) = 0;

signals:
    // The user clicked the note.
    void clicked();
};
