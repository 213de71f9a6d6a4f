#pragma once

#include "ItemTimeIndex.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

class Clock;
class History;

// Raises the items' reminders as they fall due. One timer is armed for the next due reminder,
// found in an index of due times kept in step with the history (never a pass over the table),
// and armed anew whenever a reminder changes. Its interval is computed from the wall clock, but
// the timer itself counts on a clock that stands still in suspend and ignores the wall clock
// being set: so it never waits more than a minute before it reads the wall clock again, and
// reads it at once when the clock says it jumped (a resume). A reminder is raised once for its
// due time, whichever way the clock moved: again only when its due time moves (a snooze) or at
// the next start. Reminders already due at the start are raised then, once.
class ReminderScheduler : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLongestWaitMs = 60 * 1000;

    ReminderScheduler(const History &history, const Clock &clock, QObject *parent = nullptr);

    // Raises what is due and arms the timer for what comes next.
    void check();
    // When the timer next reads the clock; invalid when nothing is to come.
    QDateTime nextCheck() const { return m_nextCheck; }

signals:
    // These items' reminders fell due, in due order.
    void fellDue(const QList<qint32> &ids);
    // These raised reminders are over: dismissed, snoozed, cancelled or their items deleted.
    void withdrawn(const QList<qint32> &ids);

private:
    void withdrawOver();
    void raiseDue(const QDateTime &now);
    void arm(const QDateTime &now);

    const Clock &m_clock;
    ItemTimeIndex m_due;
    QTimer m_timer;
    QTimer m_changed; // many changes in one go: one check after them
    // Raised reminders and the due time each was raised for.
    QHash<qint32, qint64> m_raised;
    QDateTime m_nextCheck;
};
