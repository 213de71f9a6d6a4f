/*
 * Extends the column header with a filter button, its own sort arrow and dragging of columns out
 * of and back into it. partsOf() is the single source of a section's layout, used for painting,
 * for hit tests and for the least width, so the three can't drift apart. A mouse press decides
 * what the following moves and release mean and records it in the m_press... and m_mayDragOut
 * members; whatever is not claimed goes on to QHeaderView. A dragged column travels as its logical
 * index in the mime data.
 */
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
constexpr int kSortArrowWidth = 12;
// Between the sort arrow and the filter button, so that the two read as two things.
constexpr int kArrowGap = 4;

// Reads the decimal text that dragColumnOut() writes. Data without this type is empty, fails to
// convert and gives -1.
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
    // A scroll area gets its drag events through the viewport, so that has to accept drops too.
    viewport()->setAcceptDrops(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeaderView::setFilterable(int logicalIndex, bool filterable)
{
    // insert and remove return different types; the casts to void let both stand in one
    // conditional expression.
    filterable ? void(m_filterable.insert(logicalIndex)) : void(m_filterable.remove(logicalIndex));
}

void GridHeaderView::setFiltered(int logicalIndex, bool filtered)
{
    // Worked out before the set changes, so that a call that changes nothing causes no repaint.
    const bool changed = filtered ? !m_filtered.contains(logicalIndex) : m_filtered.contains(logicalIndex);
    filtered ? void(m_filtered.insert(logicalIndex)) : void(m_filtered.remove(logicalIndex));
    if (changed)
        viewport()->update();
}

void GridHeaderView::setGroupable(int logicalIndex, bool groupable)
{
    groupable ? void(m_groupable.insert(logicalIndex)) : void(m_groupable.remove(logicalIndex));
}

// Lays a section out from right to left: button, gap, arrow, caption. For x from 0 to 99, a margin
// of 4 and a filter button, the button takes 84 to 97, the arrow 69 to 80 and the caption 4 to 66.
// The arrow's room is kept even in an unsorted column, so sorting doesn't shift or cut the
// caption.
GridHeaderView::SectionParts GridHeaderView::partsOf(const QRect &section, int logicalIndex) const
{
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    SectionParts parts;
    int right = section.right() - margin;
    if (m_filterable.contains(logicalIndex)) {
        parts.filterButton = QRect(section.right() - kButtonWidth - 1, section.top(), kButtonWidth, section.height());
        right = parts.filterButton.left() - kArrowGap;
    }
    parts.sortArrow = QRect(right - kSortArrowWidth + 1, section.top(), kSortArrowWidth, section.height());
    const int left = section.left() + margin;
    parts.caption =
        QRect(left, section.top(), std::max(0, parts.sortArrow.left() - margin / 2 - left), section.height());
    return parts;
}

// Gives a null rectangle for a hidden section, which the three functions below pass on.
QRect GridHeaderView::sectionRect(int logicalIndex) const
{
    if (isSectionHidden(logicalIndex))
        return {};
    return {sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height()};
}

// Also null for a column that is not filterable, so a hit test on it fails.
QRect GridHeaderView::filterButtonRect(int logicalIndex) const
{
    const QRect section = sectionRect(logicalIndex);
    return section.isNull() ? QRect() : partsOf(section, logicalIndex).filterButton;
}

QRect GridHeaderView::sortArrowRect(int logicalIndex) const
{
    const QRect section = sectionRect(logicalIndex);
    return section.isNull() ? QRect() : partsOf(section, logicalIndex).sortArrow;
}

QRect GridHeaderView::captionRect(int logicalIndex) const
{
    const QRect section = sectionRect(logicalIndex);
    return section.isNull() ? QRect() : partsOf(section, logicalIndex).caption;
}

// The width at which the caption just fits. As the other parts have fixed widths, laying out a
// wide probe shows what they take: with a margin of 4 and a filter button, 1000 - 963 = 37. A
// caption of 60 pixels then needs 60 + 1 + 37 = 98.
int GridHeaderView::leastSectionWidth(int logicalIndex) const
{
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // What a section of any width keeps for other things than its caption.
    const QRect probe(0, 0, 1000, height());
    const int besideCaption = probe.width() - partsOf(probe, logicalIndex).caption.width();
    return fontMetrics().horizontalAdvance(caption) + 1 + besideCaption;
}

// Paints in layers: the section's background, the caption, then arrow and button on top. Each
// style call gets its own save and restore, so that its changes to the painter don't reach the
// next layer.
void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const SectionParts parts = partsOf(rect, logicalIndex);
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    // The arrow is ours: the style's is a small grey triangle, easily taken for the filter button.
    option.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    option.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->restore();
    painter->save();
    // The label gets only the caption's part of the section, which keeps long text from running
    // under the arrow.
    option.rect = parts.caption;
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
    painter->restore();
    painter->save();
    // The style leaves the painter clipped to nothing after drawing the section.
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        paintSortArrow(painter, parts.sortArrow, sortIndicatorOrder());
    if (!parts.filterButton.isNull())
        paintFilterButton(painter, parts.filterButton, m_filtered.contains(logicalIndex));
    painter->restore();
}

// An arrow with a shaft, pointing up for ascending (the smallest first): its head on one side of
// the middle, its shaft on the other.
void GridHeaderView::paintSortArrow(QPainter *painter, const QRect &room, Qt::SortOrder order) const
{
    const QPointF centre = QRectF(room).center();
    // y grows downwards, so -1 points up. With the centre at y 10, ascending puts the tip at 3 and
    // the shaft from 10 to 15; descending puts the tip at 17 and the shaft from 5 to 10.
    const qreal towards = order == Qt::AscendingOrder ? -1 : 1;
    QPainterPath head;
    head.moveTo(centre + QPointF(0, 7 * towards));
    head.lineTo(centre + QPointF(-5.5, 0));
    head.lineTo(centre + QPointF(5.5, 0));
    head.closeSubpath();
    const QColor colour = palette().color(QPalette::Highlight);
    painter->fillPath(head, colour);
    painter->fillRect(QRectF(centre.x() - 1.5, towards < 0 ? centre.y() : centre.y() - 5, 3, 5), colour);
}

// A filtered column's button is filled, so that a filter that hides rows is seen at once.
void GridHeaderView::paintFilterButton(QPainter *painter, const QRect &button, bool filtered) const
{
    if (filtered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::Highlight));
        painter->drawRoundedRect(QRectF(button).adjusted(0.5, 3.5, -0.5, -3.5), 2, 2);
    }
    QPainterPath arrow;
    const QPointF centre = QRectF(button).center();
    arrow.moveTo(centre + QPointF(-4, -2));
    arrow.lineTo(centre + QPointF(4, -2));
    arrow.lineTo(centre + QPointF(0, 2.5));
    arrow.closeSubpath();
    painter->fillPath(arrow,
                      filtered ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::ButtonText));
}

// Sorts a press into one of two cases. On the filter button it is kept from QHeaderView, which
// would otherwise start a click or a move of the section, and the flag makes the move handler
// ignore what follows. Elsewhere the base class handles it as usual, while the position and
// section are kept for a possible drag.
void GridHeaderView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pressedSection = logicalIndexAt(pos);
    m_pressPosition = pos;
    m_pressOnFilterButton =
        event->button() == Qt::LeftButton && m_pressedSection >= 0 && filterButtonRect(m_pressedSection).contains(pos);
    if (m_pressOnFilterButton) {
        emit filterButtonClicked(m_pressedSection);
        event->accept();
        return;
    }
    // logicalIndexAt() gives -1 beside the sections; that is not in the set unless someone made it
    // groupable, so no drag starts there.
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
        // Cleared first, so that further moves of the same press can't start a second drag.
        m_mayDragOut = false;
        // The move inside the header has to end before the drag starts, because the drag takes
        // over the mouse and the base class would not see the release.
        if (std::exchange(m_movingSection, false))
            cancelSectionMove();
        dragColumnOut();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

// Ends the base class's section move by feeding it a made-up move to the press position and a
// release there. The calls name QHeaderView directly, so the overrides here, with their own press
// state, are passed by.
void GridHeaderView::cancelSectionMove()
{
    // Back over its own place, the column moves nowhere when released.
    const QPointF back(m_pressPosition);
    QMouseEvent move(QEvent::MouseMove, back, mapToGlobal(back), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QHeaderView::mouseMoveEvent(&move);
    QMouseEvent release(QEvent::MouseButtonRelease, back, mapToGlobal(back), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&release);
}

// exec() runs until the drop or its cancelling. The drag owns the mime data, and Qt disposes of
// the drag object afterwards.
void GridHeaderView::dragColumnOut()
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kColumnMimeType), QByteArray::number(m_pressedSection));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect section(sectionViewportPosition(m_pressedSection), 0, sectionSize(m_pressedSection), height());
    drag->setPixmap(viewport()->grab(section));
    // Keeps the picture under the pointer at the spot where the section was gripped.
    drag->setHotSpot(m_pressPosition - section.topLeft());
    drag->exec(Qt::MoveAction);
}

// The base class never saw a press on the filter button, so its release is withheld too.
void GridHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressOnFilterButton) {
        m_pressOnFilterButton = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

// Takes in a column dragged from elsewhere, but not one that started here, whose source is this
// header.
void GridHeaderView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this && columnFromMime(event->mimeData()) >= 0)
        event->acceptProposedAction();
}

void GridHeaderView::dragMoveEvent(QDragMoveEvent *event)
{
    // The same test as on entering, since acceptance is decided anew while the pointer moves.
    if (event->source() != this && columnFromMime(event->mimeData()) >= 0)
        event->acceptProposedAction();
}

// Only reports the column; whoever receives the signal does the ungrouping.
void GridHeaderView::dropEvent(QDropEvent *event)
{
    const int column = columnFromMime(event->mimeData());
    if (event->source() == this || column < 0)
        return;
    event->acceptProposedAction();
    emit columnDroppedForUngrouping(column);
}
