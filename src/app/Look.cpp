/*
 * Installs the Fusion style, then a palette built on that style's own, so colour roles not set
 * here keep Fusion's values.
 */
#include "Look.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

void ApplyLook(QApplication &app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Read after setStyle, since app.style() would otherwise still be the previous style.
    QPalette palette = app.style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xee, 0xf2, 0xf8));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf5, 0xf8, 0xfc));
    palette.setColor(QPalette::Highlight, QColor(0x33, 0x99, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Button, QColor(0xe5, 0xeb, 0xf4));
    app.setPalette(palette);
}
