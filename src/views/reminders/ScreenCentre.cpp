/*
 * Moves a window so its middle meets the free area's middle; without a screen it stays put.
 */
#include "ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget &window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.rect();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}
