#pragma once

#include <QObject>

// The system clipboard. On Windows this is the clipboard viewer chain; on X11 there is no chain:
// change notifications for the CLIPBOARD selection arrive from the X server (XFixes) and need
// not be passed on to anyone.
class ClipboardPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Joining and leaving the chain: change notifications flow only in between.
    virtual void startWatching() = 0;
    virtual void stopWatching() = 0;

signals:
    void changed();
};
