#pragma once

#include <QDateTime>
#include <QObject>

// The wall clock, as the parts that wait for a moment of it read it. The system's clock can jump
// (a resume from suspend, the time set by hand, a time zone change): jumped() says that an
// interval measured from it before may be wrong now.
class Clock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QDateTime now() const = 0;

signals:
    void jumped();
};

class SystemClock : public Clock
{
    Q_OBJECT
public:
    using Clock::Clock;
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
