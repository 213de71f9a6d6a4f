#include "GridHeaderView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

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
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!m_filterable.contains(logicalIndex) || rect.width() < 2 * kButtonWidth)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect button(rect.right() - kButtonWidth - 1, rect.top(), kButtonWidth, rect.height());
    const bool filtered = m_filtered.contains(logicalIndex);
    if (filtered)
        painter->fillRect(button.adjusted(1, 3, -1, -3), palette().color(QPalette::Highlight).lighter(170));
    QPainterPath arrow;
    const QPointF centre = QRectF(button).center();
    arrow.moveTo(centre + QPointF(-3.5, -1.5));
    arrow.lineTo(centre + QPointF(3.5, -1.5));
    arrow.lineTo(centre + QPointF(0, 2.5));
    arrow.closeSubpath();
    painter->fillPath(arrow, filtered ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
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
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressOnFilterButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int distance = QApplication::startDragDistance();
    // A sideways move first makes it a move of the column within the header.
    if (std::abs(pos.x() - m_pressPosition.x()) >= distance)
        m_mayDragOut = false;
    if (m_mayDragOut && (event->buttons() & Qt::LeftButton) && pos.y() < -distance) {
        m_mayDragOut = false;
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(kColumnMimeType), QByteArray::number(m_pressedSection));
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        const QRect section(sectionViewportPosition(m_pressedSection), 0, sectionSize(m_pressedSection), height());
        drag->setPixmap(viewport()->grab(section));
        drag->setHotSpot(m_pressPosition - section.topLeft());
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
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
