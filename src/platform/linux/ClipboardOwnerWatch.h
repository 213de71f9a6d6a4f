#pragma once

#include <QAbstractNativeEventFilter>
#include <QMetaObject>
#include <QObject>

// Tells of each change of the CLIPBOARD selection once. Qt reports a change when its event is
// taken from the queue, but whoever then reads the clipboard reads what is there now: with
// events queued up, every one of them would read the newest content again. So reports are
// coalesced into one reading, and with XFixes a reading marks its place in the X server's
// order of things once it is done: an event made before that place is a change already read. (Owner window
// ids cannot tell changes apart: the server gives a new client the ids of one that has gone.)
class ClipboardOwnerWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ClipboardOwnerWatch() override;

    void start();
    void stop();
    // Called by the receiver of changed() once it has what it reads: later changes are new.
    void markRead();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // Someone else's content is on the clipboard, not read before.
    void changed();

private:
    void schedule();
    void deliver();

    QMetaObject::Connection m_qtSignal;
    bool m_filtering = false;
    int m_selectionNotify = -1;
    quint32 m_clipboardAtom = 0;
    bool m_unread = false;    // a change came after the last reading
    bool m_readOnce = false;
    quint16 m_readMark = 0;   // the sequence number of the last reading's round trip
    bool m_scheduled = false;
    bool m_delivering = false;
    bool m_again = false;
};
