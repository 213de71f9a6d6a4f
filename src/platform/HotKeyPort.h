#pragma once

#include <QKeySequence>
#include <QObject>

// A system-wide hot key.
class HotKeyPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the combination cannot be had (another program holds it).
    virtual bool registerHotKey(const QKeySequence &keys) = 0;
    virtual void unregisterHotKey() = 0;

signals:
    void activated();
};
