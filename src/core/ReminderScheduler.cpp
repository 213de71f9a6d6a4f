/*
 * Raises reminders through a single path, check(), reached from the wait timer, from the
 * zero-interval timer that gathers index changes, and from a jump of the clock. Each pass reads
 * the clock once and uses that moment both for raising and for arming the next wait.
 */
#include "ReminderScheduler.h"

#include "Clock.h"
#include "ReminderDue.h"

ReminderScheduler::ReminderScheduler(const History &history, const Clock &clock, QObject *parent)
    : QObject(parent),
      m_clock(clock),
      m_due(history, &ReminderDue)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReminderScheduler::check);
    m_changed.setSingleShot(true);
    m_changed.setInterval(0);
    connect(&m_changed, &QTimer::timeout, this, &ReminderScheduler::check);
    connect(&m_due, &ItemTimeIndex::changed, &m_changed, qOverload<>(&QTimer::start));
    connect(&clock, &Clock::jumped, this, &ReminderScheduler::check);
    m_changed.start();
}

void ReminderScheduler::check()
{
    // This pass covers the changes gathered so far, so a pending check is dropped.
    m_changed.stop();
    const QDateTime now = m_clock.now();
    // Withdrawing comes first: a reminder moved to another moment already past leaves m_raised
    // here and can be raised again in the same pass.
    withdrawOver();
    raiseDue(now);
    arm(now);
}

void ReminderScheduler::withdrawOver()
{
    QList<qint32> over;
    for (auto it = m_raised.begin(); it != m_raised.end();) {
        if (m_due.momentOf(it.key()) == it.value()) {
            ++it;
            continue;
        }
        over.append(it.key());
        it = m_raised.erase(it);
    }
    if (!over.isEmpty())
        emit withdrawn(over);
}

void ReminderScheduler::raiseDue(const QDateTime &now)
{
    QList<qint32> due;
    for (const ItemTimeIndex::Entry &entry : m_due.upTo(now)) {
        if (!m_raised.contains(entry.id)) {
            m_raised.insert(entry.id, entry.at);
            due.append(entry.id);
        }
    }
    if (!due.isEmpty())
        emit fellDue(due);
}

void ReminderScheduler::arm(const QDateTime &now)
{
    const std::optional<ItemTimeIndex::Entry> next = m_due.firstAfter(now);
    if (!next) {
        m_timer.stop();
        m_nextCheck = {};
        return;
    }
    // A reminder 150 seconds away is reached by waits of 60, 60 and 30 seconds, with a fresh
    // reading of the clock after each.
    const qint64 wait = qBound(qint64(0), next->at - now.toMSecsSinceEpoch(), qint64(kLongestWaitMs));
    m_nextCheck = now.addMSecs(wait);
    m_timer.start(int(wait));
}
