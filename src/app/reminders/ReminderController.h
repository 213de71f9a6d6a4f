#pragma once

#include "commands/Reminders.h"

#include <QObject>

#include <memory>

class Clock;
class ContentTypeIcons;
class History;
class NotificationPort;
class ReminderScheduler;
class ReminderWindow;

// Reminders: Set/Cancel A Reminder (the reminder cell, the item menu), and the reminders as they
// fall due: one window listing them, a desktop note that brings it up when clicked, and the
// answers (dismiss, snooze) written to the items.
class ReminderController : public QObject
{
    Q_OBJECT
public:
    // pick: the date picker; clock: when reminders fall due and from when a snooze counts.
    ReminderController(History &history, const ContentTypeIcons &icons, const Clock &clock,
                       NotificationPort &notifications, ReminderPicker pick, QObject *parent = nullptr);
    ~ReminderController() override;

    // UM_TOGGLEREMINDER: sets or cancels the reminder of the item with this ID.
    void umToggleReminder(qint32 id);
    void showReminderWindow();
    ReminderWindow &reminderWindow() const { return *m_window; }
    const ReminderScheduler &scheduler() const { return *m_scheduler; }

private:
    void remindersFellDue(const QList<qint32> &ids);

    History &m_history;
    const ContentTypeIcons &m_icons;
    const Clock &m_clock;
    NotificationPort &m_notifications;
    ReminderPicker m_pick;
    ReminderScheduler *m_scheduler;
    // A window of its own: it comes up while the main window is in the tray.
    std::unique_ptr<ReminderWindow> m_window;
};
