#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

class SettingsDocument;

struct WindowPlacement
{
    bool maximized = false;
    QRect geometry; // left, top (of the frame), width, height (of the window) when not maximized
};

// The window's place at its first activation, from "Application Position": the saved size
// (1000 x 720 by default) centred on the first screen unless a position was saved; a window
// larger than that screen becomes 1000 x 720 and a negative left or top becomes 0. The window
// then stays whole on the screen that holds most of it (the first one when none does): made
// smaller to fit it, the window manager's frame included, and moved onto it (KeptWhole).
// screens: the screens' available areas, the primary first.
WindowPlacement PlacementFromSettings(const SettingsDocument &settings, const QList<QRect> &screens,
                                      const QMargins &frame = {});

// The window (frame's top left, window's size) made whole on the screen that holds most of it,
// the first one when none does: no larger than that screen, frame included, and moved onto it.
QRect KeptWhole(const QRect &window, const QList<QRect> &screens, const QMargins &frame);

// Writes the window's place into "Application Position".
void StorePlacement(SettingsDocument &settings, const WindowPlacement &placement);
