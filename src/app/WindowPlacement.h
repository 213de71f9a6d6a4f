#pragma once

#include <QRect>
#include <QSize>

class SettingsDocument;

struct WindowPlacement
{
    bool maximized = false;
    QRect geometry; // left, top, width, height of the window when not maximized
};

// The window's place at its first activation, from "Application Position": the saved size
// (1000 x 720 by default) centred unless a position was saved; a window larger than the screen
// becomes 1000 x 720 and a negative left or top becomes 0.
WindowPlacement PlacementFromSettings(const SettingsDocument &settings, const QSize &screen);

// Writes the window's place into "Application Position".
void StorePlacement(SettingsDocument &settings, const WindowPlacement &placement);
