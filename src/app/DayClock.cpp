/*
 * An hourly timer compares the day of the month from the supplied date source with the one last
 * seen, and announces a difference.
 */
#include "DayClock.h"

#include <QTimer>

namespace {

constexpr int kHourMs = 3600 * 1000;

} // namespace

DayClock::DayClock(QObject *parent, std::function<QDate()> today)
    : QObject(parent),
      m_today(std::move(today)),
      fCurrentDay(m_today().day()),
      Timer3(new QTimer(this))
{
    setObjectName(QStringLiteral("dayClock"));
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(kHourMs);
    connect(Timer3, &QTimer::timeout, this, &DayClock::Timer3Timer);
    Timer3->start();
}

bool DayClock::Timer3Timer()
{
    const int today = m_today().day();
    if (today == fCurrentDay)
        return false;
    // Stored before the signal, so a slot that calls Timer3Timer again finds no change.
    fCurrentDay = today;
    emit dayChanged();
    return true;
}
