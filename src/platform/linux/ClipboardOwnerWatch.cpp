/*
 * Turns two sources, Qt's clipboard signal and XFixes selection events, into a queued changed().
 * The native filter decides whether an event is newer than the last reading and sets m_unread;
 * Qt's signal only schedules deliver(), which checks that flag. The receiver of changed() has to
 * call markRead() after reading, or events already covered by that reading count as new.
 */
#include "ClipboardOwnerWatch.h"
#include "X11Session.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace {

// XFixes' selection notify as it comes on the wire.
struct SelectionNotify
{
    quint8 responseType;
    quint8 subtype;
    quint16 sequence;
    quint32 window;
    quint32 owner;
    quint32 selection;
    quint32 timestamp;
    quint32 selectionTimestamp;
};

} // namespace

ClipboardOwnerWatch::~ClipboardOwnerWatch()
{
    stop();
}

void ClipboardOwnerWatch::start()
{
    if (m_qtSignal)
        return;
    m_qtSignal = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardOwnerWatch::schedule);
    m_selectionNotify = X11Session::xfixesSelectionNotify();
    m_clipboardAtom = X11Session::clipboardAtom();
    // Without XFixes or the atom the filter stays out, and deliver() then takes each of Qt's
    // reports as unread.
    m_filtering = m_selectionNotify >= 0 && m_clipboardAtom != 0;
    if (m_filtering)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

void ClipboardOwnerWatch::stop()
{
    disconnect(m_qtSignal);
    m_qtSignal = {};
    // The application object may be gone before this one is destroyed.
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    m_filtering = false;
}

bool ClipboardOwnerWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != m_selectionNotify)
        return false;
    const auto *notify = static_cast<const SelectionNotify *>(message);
    if (notify->selection != m_clipboardAtom)
        return false;
    // Sequence numbers are 16 bits and wrap, so the signed difference decides: sequence 65530
    // against mark 5 gives -11, already read; 5 against 65530 gives 11, new.
    const bool madeBeforeReading = m_readOnce && qint16(quint16(notify->sequence - m_readMark)) < 0;
    if (!madeBeforeReading)
        m_unread = true;
    return false; // Qt refreshes its view of the clipboard from the same event
}

void ClipboardOwnerWatch::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &ClipboardOwnerWatch::deliver, Qt::QueuedConnection);
}

void ClipboardOwnerWatch::markRead()
{
    if (!m_filtering)
        return;
    m_readMark = quint16(X11Session::roundTrip());
    m_readOnce = true;
}

void ClipboardOwnerWatch::deliver()
{
    m_scheduled = false;
    // A handler that lets events run (a progress popup) must not start a second reading.
    if (m_delivering) {
        m_again = true;
        return;
    }
    if ((m_filtering && !m_unread) || QGuiApplication::clipboard()->ownsClipboard())
        return;
    // Cleared before the signal, so that a change arriving while the receiver runs can set it
    // again.
    m_unread = false;
    m_delivering = true;
    emit changed();
    m_delivering = false;
    if (m_again) {
        m_again = false;
        schedule();
    }
}
