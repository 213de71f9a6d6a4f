#pragma once

#include "platform/KeySender.h"

#include <QDeadlineTimer>
#include <QTimer>

// Key strokes through the XTest extension, as if typed; the focus by the window manager's account.
// The waits for released keys and for the focus run on a timer: the window never blocks on them.
class XTestKeySender : public KeySender
{
public:
    XTestKeySender();
    quint64 focusedWindow() override;
    void paste(quint64 window) override;

private:
    enum class Step { ReleaseKeys, Focus };
    // Goes on as far as the keyboard and the focus allow; sends the keys at the end.
    void advance();
    void sendControlV();

    QTimer m_poll;
    quint64 m_window = 0;
    Step m_step = Step::ReleaseKeys;
    QDeadlineTimer m_deadline;
};
