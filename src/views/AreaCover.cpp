/*
 * Lays one widget over another by filtering the area's events. Each move or resize maps the area's
 * corner into the coordinates of the cover's parent, and the event itself always goes on to the
 * area.
 */
#include "AreaCover.h"

#include <QEvent>
#include <QWidget>

AreaCover::AreaCover(QWidget &cover, QWidget &area)
    : QObject(&cover),
      m_cover(cover),
      m_area(&area)
{
    area.installEventFilter(this);
    fit();
    cover.raise();
}

bool AreaCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        fit();
    return false;
}

void AreaCover::fit()
{
    if (m_area && m_cover.parentWidget())
        m_cover.setGeometry(QRect(m_area->mapTo(m_cover.parentWidget(), QPoint(0, 0)), m_area->size()));
}
