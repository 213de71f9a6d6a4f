#pragma once

#include "core/Clock.h"

// A wall clock the test moves: set() as time passing, jumpTo() as the clock being set (or a
// resume from suspend), which the clock announces.
class FakeClock : public Clock
{
public:
    explicit FakeClock(const QDateTime &now)
        : m_now(now)
    {
    }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void jumpTo(const QDateTime &now)
    {
        m_now = now;
        emit jumped();
    }

private:
    QDateTime m_now;
};
