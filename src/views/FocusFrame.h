#pragma once

#include <QRect>

class QPainter;
class QWidget;

// The dotted frame around the focused row, card or link of a widget that has the keyboard focus,
// drawn light on a selected (dark) background.
void DrawFocusFrame(QPainter &painter, const QWidget &widget, const QRect &rect, bool onSelection);
