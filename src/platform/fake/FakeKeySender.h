#pragma once

#include "platform/KeySender.h"

#include <QList>

// Records the pastes; the focused window is set by the test.
class FakeKeySender : public KeySender
{
public:
    quint64 focused = 0;
    QList<quint64> pastes;

    quint64 focusedWindow() override { return focused; }
    void paste(quint64 window) override { pastes << window; }
};
