#pragma once

#include <QList>
#include <QRect>

// The window is hidden wholly behind the windows above it (topmost first): nothing of its
// rectangle is left once their rectangles are taken away, one after the other.
bool IsCovered(const QRect &window, const QList<QRect> &framesAbove);
