#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the system's wall clock is set: by hand, by time synchronisation, or moved on at a
// resume from suspend. The kernel cancels a timer that waits on the wall clock whenever the clock
// is set (TFD_TIMER_CANCEL_ON_SET); one such timer, armed for the end of time, is the watch.
class WallClockWatch : public QObject
{
    Q_OBJECT
public:
    explicit WallClockWatch(QObject *parent = nullptr);
    ~WallClockWatch() override;

signals:
    void clockSet();

private:
    bool arm();
    void cancelled();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
