/*
 * Draws a dotted focus rectangle and hands the painter back unchanged.
 */
#include "FocusFrame.h"

#include <QPainter>
#include <QWidget>

void DrawFocusFrame(QPainter &painter, const QWidget &widget, const QRect &rect, bool onSelection)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    QPen pen(widget.palette().color(onSelection ? QPalette::HighlightedText : QPalette::Text));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // drawRect reaches one pixel past the width, so -2 leaves a one-pixel margin.
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}
