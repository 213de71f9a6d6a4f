#include "GridHeaderView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace {

constexpr int kButtonWidth = 14;

int columnFromMime(const QMimeData *mime)
{
    bool ok = false;
    const int column = mime->data(QString::fromLatin1(GridHeaderView::kColumnMimeType)).toInt(&ok);
    return ok ? column : -1;
}

} // namespace

GridHeaderView::GridHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeaderView::setFilterable(int logicalIndex, bool filterable)
{
    filterable ? void(m_filterable.insert(logicalIndex)) : void(m_filterable.remove(logicalIndex));
}

void GridHeaderView::setFiltered(int logicalIndex, bool filtered)
{
    const bool changed = filtered ? !m_filtered.contains(logicalIndex) : m_filtered.contains(logicalIndex);
    filtered ? void(m_filtered.insert(logicalIndex)) : void(m_filtered.remove(logicalIndex));
    if (changed)
        viewport()->update();
}

void GridHeaderView::setGroupable(int logicalIndex, bool groupable)
{
    groupable ? void(m_groupable.insert(logicalIndex)) : void(m_groupable.remove(logicalIndex));
}

QRect GridHeaderView::filterButtonRect(int logicalIndex) const
{
    if (!m_filterable.contains(logicalIndex) || isSectionHidden(logicalIndex))
        return {};
    const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex);
    return {right - kButtonWidth - 2, 0, kButtonWidth, height()};
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!m_filterable.contains(logicalIndex) || rect.width() < 2 * kButtonWidth) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section's caption and sort arrow stay left of the filter button, which gets a header
    // background of its own.
    painter->save();
    QStyleOptionHeader background;
    initStyleOption(&background);
    background.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &background, painter, this);
    painter->restore();
    painter->save();
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, -kButtonWidth - 2, 0), logicalIndex);
    painter->restore();
    painter->save();
    // The style leaves the painter clipped to nothing after drawing the section.
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect button(rect.right() - kButtonWidth - 1, rect.top(), kButtonWidth, rect.height());
    const bool filtered = m_filtered.contains(logicalIndex);
    // A filtered column's button is filled, so that a filter that hides rows is seen at once.
    const QColor highlight = palette().color(QPalette::Highlight);
    if (filtered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(highlight);
        painter->drawRoundedRect(QRectF(button).adjusted(0.5, 3.5, -0.5, -3.5), 2, 2);
    }
    QPainterPath arrow;
    const QPointF centre = QRectF(button).center();
    arrow.moveTo(centre + QPointF(-4, -2));
    arrow.lineTo(centre + QPointF(4, -2));
    arrow.lineTo(centre + QPointF(0, 2.5));
    arrow.closeSubpath();
    painter->fillPath(arrow, filtered ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::ButtonText));
    painter->restore();
}

void GridHeaderView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pressedSection = logicalIndexAt(pos);
    m_pressPosition = pos;
    m_pressOnFilterButton = event->button() == Qt::LeftButton && m_pressedSection >= 0
                            && filterButtonRect(m_pressedSection).contains(pos);
    if (m_pressOnFilterButton) {
        emit filterButtonClicked(m_pressedSection);
        event->accept();
        return;
    }
    m_mayDragOut = event->button() == Qt::LeftButton && m_groupable.contains(m_pressedSection);
    m_movingSection = false;
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressOnFilterButton)
        return;
    const QPoint pos = event->position().toPoint();
    // The same rule as the header's own for starting to move a section.
    if (m_mayDragOut && std::abs(pos.x() - m_pressPosition.x()) >= QApplication::startDragDistance())
        m_movingSection = true;
    // Leaving the header upwards makes it a drag of the column, even after a sideways start
    // began to move the column within the header.
    if (m_mayDragOut && (event->buttons() & Qt::LeftButton) && pos.y() < -QApplication::startDragDistance()) {
        m_mayDragOut = false;
        if (std::exchange(m_movingSection, false))
            cancelSectionMove();
        dragColumnOut();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeaderView::cancelSectionMove()
{
    // Back over its own place, the column moves nowhere when released.
    const QPointF back(m_pressPosition);
    QMouseEvent move(QEvent::MouseMove, back, mapToGlobal(back), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QHeaderView::mouseMoveEvent(&move);
    QMouseEvent release(QEvent::MouseButtonRelease, back, mapToGlobal(back), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&release);
}

void GridHeaderView::dragColumnOut()
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kColumnMimeType), QByteArray::number(m_pressedSection));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect section(sectionViewportPosition(m_pressedSection), 0, sectionSize(m_pressedSection), height());
    drag->setPixmap(viewport()->grab(section));
    drag->setHotSpot(m_pressPosition - section.topLeft());
    drag->exec(Qt::MoveAction);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressOnFilterButton) {
        m_pressOnFilterButton = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeaderView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this && columnFromMime(event->mimeData()) >= 0)
        event->acceptProposedAction();
}

void GridHeaderView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this && columnFromMime(event->mimeData()) >= 0)
        event->acceptProposedAction();
}

void GridHeaderView::dropEvent(QDropEvent *event)
{
    const int column = columnFromMime(event->mimeData());
    if (event->source() == this || column < 0)
        return;
    event->acceptProposedAction();
    emit columnDroppedForUngrouping(column);
}
