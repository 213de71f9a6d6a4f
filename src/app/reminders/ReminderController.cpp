/*
 * Connects a scheduler, one reminder window and desktop notifications. Items reported due become
 * window entries, the window comes to the front and a notification goes out; withdrawn ones leave
 * the window. Dismiss and snooze answers are written to the history. Clicking a notification
 * brings the window back while it still has entries.
 */
#include "ReminderController.h"

#include "core/Clock.h"
#include "core/ContentTypeIcons.h"
#include "core/History.h"
#include "core/ReminderScheduler.h"
#include "core/Texts.h"
#include "platform/NotificationPort.h"
#include "views/model/BidiControls.h"
#include "views/reminders/ReminderWindow.h"

#include <QHash>
#include <QPixmap>

ReminderController::ReminderController(History &history, const ContentTypeIcons &icons, const Clock &clock,
                                       NotificationPort &notifications, ReminderPicker pick, QObject *parent)
    : QObject(parent),
      m_history(history),
      m_icons(icons),
      m_clock(clock),
      m_notifications(notifications),
      m_pick(std::move(pick)),
      m_scheduler(new ReminderScheduler(history, clock, this)),
      m_window(std::make_unique<ReminderWindow>())
{
    setObjectName(QStringLiteral("reminderController"));
    connect(m_scheduler, &ReminderScheduler::fellDue, this, &ReminderController::remindersFellDue);
    connect(m_scheduler, &ReminderScheduler::withdrawn, m_window.get(), &ReminderWindow::removeEntries);
    connect(&notifications, &NotificationPort::clicked, this, &ReminderController::showReminderWindow);
    connect(m_window.get(), &ReminderWindow::dismissRequested, this,
            [this](const QList<qint32> &ids) { DismissReminders(m_history, ids); });
    // The new time counts from the answer, not from when the reminder fell due: due at 10:00 and
    // snoozed at 10:20 for 300 seconds, it is set to 10:25.
    connect(m_window.get(), &ReminderWindow::snoozeRequested, this, [this](const QList<qint32> &ids, int seconds) {
        SnoozeReminders(m_history, ids, m_clock.now().addSecs(seconds));
    });
}

// Defined here, where ReminderWindow is a complete type, as the unique_ptr must be able to delete
// it.
ReminderController::~ReminderController() = default;

void ReminderController::umToggleReminder(qint32 id)
{
    ToggleReminder(m_history, id, m_clock.now(), m_pick);
}

void ReminderController::remindersFellDue(const QList<qint32> &ids)
{
    const ItemTable &items = m_history.items();
    QList<ReminderWindow::Entry> entries;
    entries.reserve(ids.size());
    QHash<qint32, QPixmap> pictures;
    for (qint32 id : ids) {
        const int row = items.rowOfId(id);
        // An id without a row is skipped; if no entry is left, neither window nor notification
        // appears.
        if (row < 0)
            continue;
        const ItemRecord &item = items.row(row);
        // One pixmap is made for each content type in the batch: ten items of two types convert
        // two images.
        auto picture = pictures.constFind(item.contentType);
        if (picture == pictures.cend())
            picture = pictures.insert(item.contentType, QPixmap::fromImage(m_icons.image(item.contentType)));
        entries.append({id, WithBidiControlsShown(item.caption), *picture});
    }
    if (entries.isEmpty())
        return;
    m_window->addEntries(entries);
    showReminderWindow();
    const QString title = TranslateText(QStringLiteral("Reminder"));
    // The count is the window's, not the batch's: with three entries listed, the text gives 3 even
    // if only one is new.
    if (m_window->count() == 1)
        m_notifications.notify(title, entries.constFirst().caption);
    else
        m_notifications.notify(title, QString::number(m_window->count()) + u' '
                                          + TranslateText(QStringLiteral("reminders are due")));
}

void ReminderController::showReminderWindow()
{
    if (m_window->count() == 0)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
