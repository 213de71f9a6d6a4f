/*
 * Keeps one kernel timer waiting on the wall clock and turns its cancellation into clockSet. The
 * notifier is made only once the timer is armed; without it the object stays silent.
 */
#include "WallClockWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

WallClockWatch::WallClockWatch(QObject *parent)
    : QObject(parent),
      m_fd(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0 || !arm())
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WallClockWatch::cancelled);
}

WallClockWatch::~WallClockWatch()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool WallClockWatch::arm()
{
    itimerspec never{};
    never.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    return timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) == 0;
}

void WallClockWatch::cancelled()
{
    std::uint64_t expirations = 0;
    // A set clock makes the read fail with ECANCELED, which is the case waited for; another error,
    // such as nothing to read, ends here without a signal.
    if (read(m_fd, &expirations, sizeof expirations) < 0 && errno != ECANCELED)
        return;
    // The timer must be armed again to hear of the next change.
    arm();
    emit clockSet();
}
