#pragma once

#include <QtGlobal>

// Simulated key strokes into the window the user works in.
class KeySender
{
public:
    virtual ~KeySender() = default;
    // The window that has the keyboard focus now; 0 when none is known.
    virtual quint64 focusedWindow() = 0;
    // Ctrl+V into the window once the user has let go of every modifier key (a bounded wait): the
    // window gets the focus back first when something else took it meanwhile. Returns at once; the
    // keys may go later, from the event loop.
    virtual void paste(quint64 window) = 0;
};
