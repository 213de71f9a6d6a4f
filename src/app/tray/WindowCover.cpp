/*
 * Keeps what is left as a QRegion, so two frames covering one half each together count as full
 * cover.
 */
#include "WindowCover.h"

#include <QRegion>

bool IsCovered(const QRect &window, const QList<QRect> &framesAbove)
{
    QRegion uncovered(window);
    for (const QRect &frame : framesAbove) {
        if (uncovered.isEmpty())
            break;
        uncovered -= frame;
    }
    return uncovered.isEmpty();
}
