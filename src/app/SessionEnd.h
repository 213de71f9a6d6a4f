#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the desktop session ends: the session manager's request, or SIGTERM and SIGHUP,
// which a desktop session sends its programs at logout.
class SessionEnd : public QObject
{
    Q_OBJECT
public:
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

signals:
    void ending();

private:
    QSocketNotifier *m_notifier = nullptr;
};
