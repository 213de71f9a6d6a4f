#pragma once

#include <QDate>
#include <QObject>

#include <functional>

class QTimer;

// The hourly check for a new day (Timer3): relative dates and everything else that depends on
// the date move on when it changes.
class DayClock : public QObject
{
    Q_OBJECT
public:
    explicit DayClock(QObject *parent = nullptr, std::function<QDate()> today = &QDate::currentDate);

    // True, and dayChanged emitted, when the day is not the one last seen.
    bool Timer3Timer();

signals:
    void dayChanged();

private:
    std::function<QDate()> m_today;
    int fCurrentDay;
    QTimer *Timer3;
};
