#pragma once

#include "platform/KeySender.h"

// Key strokes through the XTest extension, as if typed; the focus by the window manager's account.
class XTestKeySender : public KeySender
{
public:
    quint64 focusedWindow() override;
    void paste(quint64 window) override;
};
