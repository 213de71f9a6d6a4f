/*
 * Keeps the size wanted apart from the size in force. Only setWanted and a moved handle change
 * m_wanted; fit clamps it to the present room without storing the result, so a squeezed pane can
 * grow back.
 */
#include "SplitKeeper.h"

#include <QEvent>
#include <QSplitter>

#include <algorithm>

SplitKeeper::SplitKeeper(QSplitter *splitter, int leastExtent)
    : QObject(splitter),
      m_splitter(splitter),
      m_leastExtent(leastExtent)
{
    splitter->setChildrenCollapsible(false);
    splitter->installEventFilter(this);
    connect(splitter, &QSplitter::splitterMoved, this, [this] { m_wanted = m_splitter->sizes().constFirst(); });
}

void SplitKeeper::setWanted(int size)
{
    m_wanted = size;
    fit();
}

bool SplitKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_splitter && event->type() == QEvent::Resize)
        fit();
    // The splitter still has to handle its own resize.
    return false;
}

void SplitKeeper::fit()
{
    if (m_wanted < 0 || m_splitter->count() != 2)
        return;
    const bool across = m_splitter->orientation() == Qt::Horizontal;
    const int room = (across ? m_splitter->width() : m_splitter->height()) - m_splitter->handleWidth();
    // Before the window has its size there is nothing to share yet.
    if (room < 2 * m_leastExtent)
        return;
    // With a least extent of 160 and 400 wanted, a room of 500 gives 340 and 160, and 700 gives
    // 400 and 300. The check above keeps the clamp's bounds in order.
    const int first = std::clamp(m_wanted, m_leastExtent, room - m_leastExtent);
    if (m_splitter->sizes() != QList<int>{first, room - first})
        m_splitter->setSizes({first, room - first});
}
