#pragma once

#include "platform/NotificationPort.h"

#include <QStringList>

// Keeps what was notified; a test clicks the note with click().
class FakeNotifications : public NotificationPort
{
    Q_OBJECT
public:
    void notify(const QString &title, const QString &body) override { notes.append(title + u'\n' + body); }
    void click() { emit clicked(); }

    QStringList notes;
};
