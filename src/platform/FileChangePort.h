#pragma once

#include <QObject>
#include <QStringList>

// Notifications of files created, saved or renamed in watched folders.
class FileChangePort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(const QStringList &folders) = 0;
    virtual void stop() = 0;

signals:
    void fileChanged(const QString &path);
};
